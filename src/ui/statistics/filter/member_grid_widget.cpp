/*
 * Places its cells by hand, taking their width from the widget's width and their height from that
 * width and the ratio. `heightForWidth` and `place` repeat the same arithmetic, so the height
 * reported to the parent layout fits the rows; change the two together.
 */
#include "ui/statistics/filter/member_grid_widget.h"

#include <algorithm>
#include <cmath>

namespace zv {

MemberGridWidget::MemberGridWidget(int columns, double ratio, int spacing, QWidget* parent)
    : QWidget(parent), m_columns(std::max(1, columns)), m_ratio(ratio > 0 ? ratio : 1.0), m_spacing(spacing)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Old cells are hidden at once but deleted later, so the new list must not contain any of them.
void MemberGridWidget::setCells(const QList<QWidget*>& cells)
{
    for (QWidget* cell : std::as_const(m_cells)) {
        cell->hide();
        cell->deleteLater();
    }
    m_cells = cells;
    for (QWidget* cell : std::as_const(m_cells))
        cell->setParent(this);
    place();
    for (QWidget* cell : std::as_const(m_cells))
        cell->show();
    updateGeometry();
}

int MemberGridWidget::cellWidth(int width) const
{
    // The gaps come off first: 5 columns, spacing 12 and width 348 give (348 - 48) / 5 = 60.
    return std::max(1, (width - (m_columns - 1) * m_spacing) / m_columns);
}

int MemberGridWidget::heightForWidth(int width) const
{
    // Rounds up: 6 cells in 5 columns give 10 / 5 = 2 rows. No rows must return early, or the gap
    // term would be negative.
    const int rows = int((m_cells.size() + m_columns - 1) / m_columns);
    if (rows == 0)
        return 0;
    const int cellHeight = int(std::lround(cellWidth(width) / m_ratio));
    return rows * cellHeight + (rows - 1) * m_spacing;
}

QSize MemberGridWidget::sizeHint() const
{
    const int w = width() > 0 ? width() : 300;
    return QSize(w, heightForWidth(w));
}

void MemberGridWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void MemberGridWidget::place()
{
    const int w = cellWidth(width());
    const int h = int(std::lround(w / m_ratio));
    for (int i = 0; i < m_cells.size(); ++i) {
        const int row = i / m_columns;
        const int column = i % m_columns;
        m_cells[i]->setGeometry(column * (w + m_spacing), row * (h + m_spacing), w, h);
    }
}

} // namespace zv
