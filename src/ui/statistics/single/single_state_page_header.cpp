/*
 * Lays out the figure cells of a statistics card in a grid whose columns and cell ratio depend on
 * the window size. The constructor makes one cell per figure; shape supplies the grid to both
 * heightForWidth and resizeEvent, which must agree on the row height for the cells to fill the
 * widget.
 */
#include "ui/statistics/single/single_state_page_header.h"

#include "core/responsive_ext.h"
#include "ui/statistics/stat_top_items_cell_widget.h"

#include <QSizePolicy>

#include <cmath>

namespace zv {

SingleStatePageHeader::SingleStatePageHeader(QList<SingleStatFigures::Figure> figures, OnTap onTap,
                                             const QSizeF& window, QWidget* parent)
    : QWidget(parent), m_figures(std::move(figures)), m_window(window)
{
    setObjectName(QStringLiteral("SingleStatePageHeader"));
    for (int i = 0; i < m_figures.size(); ++i) {
        const SingleStatFigures::Figure figure = m_figures.at(i);
        std::function<void()> tap;
        // A cell gets a handler only if its figure is tappable and a callback was given. The
        // handler keeps its own copy of the figure.
        if (figure.tap != SingleStatFigures::Tap::None && onTap)
            tap = [onTap, figure] { onTap(figure); };
        auto* cell = new StatTopItemsCellWidget(figure.label, figure.value, tap, this);
        cell->setObjectName(QStringLiteral("single_stat_cell_%1").arg(i));
        m_cells.append(cell);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

std::pair<int, double> SingleStatePageHeader::shape() const
{
    // Until the card is placed in its page, its own box stands for nothing.
    const QWidget* top = window();
    // The live window size counts only once the widget sits in a visible, parentless window; until
    // then the size given to the constructor is used.
    const QSizeF window =
        top && top != this && top->parentWidget() == nullptr && top->isWindow() && top->isVisible()
            ? QSizeF(top->size())
            : m_window;
    const Pair<int, double> s = ResponsiveExt::getGridItemColumnAndRatio(window);
    // At least one column and a positive ratio, since callers divide by both.
    return {std::max(1, s.first), s.second > 0 ? s.second : 3};
}

int SingleStatePageHeader::heightForWidth(int width) const
{
    const auto [columns, ratio] = shape();
    // Rounds up: 7 cells in 3 columns need 3 rows. At width 360 and ratio 3 each row is 40 high,
    // 120 in all.
    const int rows = int((m_cells.size() + columns - 1) / columns);
    return int(rows * std::ceil(double(width) / columns / ratio));
}

QSize SingleStatePageHeader::sizeHint() const
{
    const int w = width() > 0 ? width() : 360;
    return {w, heightForWidth(w)};
}

void SingleStatePageHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The rows follow the width: the card's layout takes the new height.
    const int wanted = heightForWidth(width());
    // Setting the height causes another resize; the comparison ends the cycle once the height
    // fits.
    if (wanted != height())
        setFixedHeight(wanted);
    const auto [columns, ratio] = shape();
    const double cellW = double(width()) / columns;
    const double cellH = std::ceil(cellW / ratio);
    for (int i = 0; i < m_cells.size(); ++i) {
        const int r = i / columns;
        const int c = i % columns;
        const int x = int(std::round(c * cellW));
        // Taking each width from rounded edges leaves no gaps: 100 pixels over 3 columns give 33,
        // 34 and 33.
        const int nextX = int(std::round((c + 1) * cellW));
        m_cells.at(i)->setGeometry(x, int(r * cellH), nextX - x, int(cellH));
    }
}

} // namespace zv
