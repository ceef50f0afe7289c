/*
 * Lays out and paints the band of sub-categories below a grid row. The constructor copies the
 * sub-categories out of the node and makes a cell for each; marker and card are painted by this
 * widget itself, beneath those child cells. `markerRect`, `cardRect` and `cellHeight` supply the
 * geometry for layout and painting, so a change to margins or padding must also be reflected in
 * `heightForWidth`. Without sub-categories the band has height 0 and paints nothing.
 */
#include "ui/bill/category/choose_category_sub_list_widget.h"

#include "ui/bill/category/choose_category_row_widget.h"
#include "ui/category/category_item_for_select.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/page_helpers.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <QPainterPath>

namespace zv {

namespace {

// Space above the first and below the last row of cells inside the card.
constexpr int kCardPadding = 4;

} // namespace

ChooseCategorySubListWidget::ChooseCategorySubListWidget(Params params, QWidget* parent)
    : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("category_sub_band"));
    if (m_params.node.category && m_params.node.category->subList)
        m_subs = *m_params.node.category->subList;
    for (int i = 0; i < m_subs.size(); ++i) {
        const Category& sub = m_subs.at(i);
        CategoryCellParams cell;
        // The column within the band: the eighth sub-category (i = 7) in 5 columns gets 2.
        cell.index = i % std::max(1, m_params.columns);
        cell.category = sub;
        cell.selected = m_params.selectedId && sub.id == m_params.selectedId;
        cell.selectedColor = getBillColor(sub.type);
        cell.withRipple = false;
        // The column is dropped, as a tap on a sub-category opens no band and needs no position.
        cell.onTap = [tap = m_params.onSubTap](const Category& c, int) {
            if (tap)
                tap(c);
        };
        cell.longPressCallback = m_params.onLongPress;
        m_cells.append(buildCategoryItemForSelect(cell, this));
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Takes the width of the whole widget and removes both side margins itself. With margin 12, a
// width of 424 leaves 400, or 80 for each of 5 columns.
int ChooseCategorySubListWidget::cellHeight(int width) const
{
    return ChooseCategoryRowWidget::cellHeight(width - 2 * margin(), m_params.columns, m_params.aspectRatio);
}

int ChooseCategorySubListWidget::heightForWidth(int width) const
{
    if (m_subs.isEmpty())
        return 0;
    const int columns = std::max(1, m_params.columns);
    // Rounds up to whole rows. Seven sub-categories in 5 columns take 2 rows; at a cell height of
    // 80 the band is 12 + 8 + 160 = 180 high.
    const int rows = (static_cast<int>(m_subs.size()) + columns - 1) / columns;
    return kMarkerHeight + 2 * kCardPadding + rows * cellHeight(width);
}

QSize ChooseCategorySubListWidget::sizeHint() const
{
    const int w = width() > 0 ? width() : 400;
    return {w, heightForWidth(w)};
}

QRect ChooseCategorySubListWidget::markerRect() const
{
    if (m_subs.isEmpty())
        return {};
    const int inner = width() - 2 * margin();
    const double slot = static_cast<double>(inner) / std::max(1, m_params.columns);
    // Keeps the marker over the card even when the node's column is -1 or lies beyond the present
    // column count.
    const int column = std::clamp(m_params.node.column, 0, std::max(0, m_params.columns - 1));
    const int markerWidth = kMarkerHeight * 2;
    // Centres the marker in its column. At width 424, margin 12, 5 columns and column 2, the slot
    // is 80 and the marker 24 wide, so x = 12 + 160 + 28 = 200.
    const int x = margin() + static_cast<int>(slot * column + (slot - markerWidth) / 2);
    return {x, 0, markerWidth, kMarkerHeight};
}

QRect ChooseCategorySubListWidget::cardRect() const
{
    // The bounds keep the size from going negative while the widget is narrower than its margins
    // or lower than the marker.
    return {margin(), kMarkerHeight, std::max(0, width() - 2 * margin()),
            std::max(0, height() - kMarkerHeight)};
}

QColor ChooseCategorySubListWidget::tint() const
{
    QColor color = ThemeHelper::currentTheme().hintColor;
    color.setAlphaF(isDarkTheme(this) ? 0.25 : 0.10);
    return color;
}

void ChooseCategorySubListWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int columns = std::max(1, m_params.columns);
    const QRect card = cardRect();
    const double cellWidth = static_cast<double>(card.width()) / columns;
    // Pass the full width here, not the card's, or the margins would be subtracted twice.
    const int h = cellHeight(width());
    for (int i = 0; i < m_cells.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        const int x = card.x() + static_cast<int>(cellWidth * column);
        // The right edge is computed like the next cell's left edge, so neighbours meet without
        // gaps despite rounding.
        const int nextX = card.x() + static_cast<int>(cellWidth * (column + 1));
        m_cells.at(i)->setGeometry(x, card.y() + kCardPadding + row * h, nextX - x, h);
    }
}

void ChooseCategorySubListWidget::paintEvent(QPaintEvent*)
{
    if (m_subs.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = tint();
    // The marker keeps its colour's alpha: the picture is drawn opaque and
    // the painter fades it to the card's shade.
    const QRect marker = markerRect();
    const QPixmap picture =
        SvgPicture::render(QString(kMarker), marker.size(), devicePixelRatioF(), QColor(color.rgb()));
    // The opacity has to be undone before the card is drawn: its brush already carries the alpha,
    // and 0.10 applied twice would leave 0.01.
    p.save();
    p.setOpacity(color.alphaF());
    p.drawPixmap(marker.topLeft(), picture);
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(cardRect(), radius(), radius());
}

} // namespace zv
