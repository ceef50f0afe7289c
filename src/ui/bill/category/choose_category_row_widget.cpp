/*
 * Builds one row of the category grid and sizes it. The constructor cuts the row's share out of
 * the whole list, makes a cell for each category in it and, when the opened node lies in this row,
 * adds the band below them. Nothing updates the cells afterwards, so a new choice or opened node
 * needs a new widget. No layout manager is involved: `resizeEvent` places the children, using the
 * same height formula that `heightForWidth` reports, and the two must stay in step or the band
 * would overlap or be cut off.
 */
#include "ui/bill/category/choose_category_row_widget.h"

#include "ui/bill/category/choose_category_sub_list_widget.h"
#include "ui/category/category_item_for_select.h"
#include "ui/kit/page_helpers.h"

namespace zv {

ChooseCategoryRowWidget::ChooseCategoryRowWidget(Params params, QWidget* parent)
    : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("category_row"));
    const int columns = std::max(1, m_params.columns);
    // With 5 columns and 12 categories, row 2 runs from 10 up to 12 and gets two cells. A row past
    // the end has `first` at or above `last` and gets none.
    const int first = m_params.rowIndex * columns;
    const int last = std::min(static_cast<int>(m_params.categories.size()), first + columns);
    const std::optional<Category>& selected = m_params.selected;
    // A positive `parentid` marks a sub-category; a missing one counts as -1, hence top-level.
    const bool selectedIsSub = selected && selected->parentid.value_or(-1) > 0;
    for (int i = first; i < last; ++i) {
        const Category& category = m_params.categories.at(i);
        CategoryCellParams cell;
        cell.index = i - first;
        cell.category = category;
        if (selected && !selectedIsSub) {
            cell.selected = selected->id == category.id;
        } else if (selectedIsSub && selected->parentid == category.id) {
            // The chosen sub-category has no cell in this row, so its parent's cell is marked and
            // carries the sub-category along.
            cell.selected = true;
            cell.subCate = selected;
        }
        cell.selectedColor = getBillColor(category.type);
        // The callback and row number are copied, so the closure holds no pointer to this widget.
        cell.onTap = [tap = m_params.onParentTap, row = m_params.rowIndex](const Category& c, int column) {
            if (tap)
                tap(c, row, column);
        };
        cell.longPressCallback = m_params.onLongPress;
        m_cells.append(buildCategoryItemForSelect(cell, this));
    }
    // A closed node has row -1 and so matches no row of the grid.
    if (m_params.node && m_params.node->row == m_params.rowIndex) {
        ChooseCategorySubListWidget::Params band;
        band.columns = columns;
        band.aspectRatio = m_params.aspectRatio;
        band.node = *m_params.node;
        if (selected)
            band.selectedId = selected->id;
        band.onSubTap = m_params.onSubTap;
        band.onLongPress = m_params.onLongPress;
        band.smallPhone = m_params.smallPhone;
        m_band = new ChooseCategorySubListWidget(std::move(band), this);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The ratio sets the height, but never below what the cell's content needs. Width 400 with 5
// columns and ratio 2.0 gives cells 80 wide and 40 high, unless `kContentHeight` + 4 is more. The
// lower bounds on the inputs prevent a division by zero.
int ChooseCategoryRowWidget::cellHeight(int width, int columns, double aspectRatio)
{
    const int cellWidth = std::max(1, width) / std::max(1, columns);
    const int byRatio = static_cast<int>(cellWidth / std::max(0.1, aspectRatio));
    return std::max(byRatio, CategoryItemForSelect::kContentHeight + 4);
}

int ChooseCategoryRowWidget::heightForWidth(int width) const
{
    const int band = m_band ? m_band->heightForWidth(width) : 0;
    return cellHeight(width, m_params.columns, m_params.aspectRatio) + band;
}

QSize ChooseCategoryRowWidget::sizeHint() const
{
    const int w = width() > 0 ? width() : 400;
    return {w, heightForWidth(w)};
}

void ChooseCategoryRowWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int columns = std::max(1, m_params.columns);
    const double cellWidth = static_cast<double>(width()) / columns;
    const int h = cellHeight(width(), columns, m_params.aspectRatio);
    // Both edges are cut from the fractional width, so rounding leaves no gaps: width 403 with 5
    // columns puts edges at 0, 80, 161, 241, 322 and 403.
    for (int i = 0; i < m_cells.size(); ++i) {
        const int x = static_cast<int>(cellWidth * i);
        const int nextX = static_cast<int>(cellWidth * (i + 1));
        m_cells.at(i)->setGeometry(x, 0, nextX - x, h);
    }
    if (m_band)
        m_band->setGeometry(0, h, width(), m_band->heightForWidth(width()));
}

} // namespace zv
