/*
 * Creates the sub-category cells and the add cell once and afterwards only moves them between grid
 * positions. Resize and show events both call relayout, which does work only when the window's
 * size asks for a different number of columns. Taps are passed to the callbacks together with the
 * parent category.
 */
#include "ui/category/category_sub_grid.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "ui/category/category_item_for_select.h"

#include <QGridLayout>

namespace zv {

CategorySubGrid::CategorySubGrid(Category parentCategory, CategoryManageCallbacks callbacks, QWidget* parent)
    : QWidget(parent), m_parent(std::move(parentCategory)), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("category_sub_grid"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 8, 0, 8);
    m_grid->setSpacing(4);
    CategoryItemBaseOptions plain;
    plain.withBg = false;
    // A category without a list of sub-categories gives an empty loop, which leaves just the add
    // cell.
    for (const Category& sub : m_parent.subList.value_or(QList<Category>())) {
        m_cells << buildCategoryItemBase(
            sub.name.value_or(QString()), sub.icon.value_or(QString()), false, std::nullopt,
            [this, sub] {
                // The sub-category is captured by value because the list being looped over is a
                // temporary that is gone before any tap.
                if (m_callbacks.onSubTap)
                    m_callbacks.onSubTap(m_parent, sub);
            },
            plain, this);
    }
    CategoryItemBaseOptions add;
    add.iconData = KitIcon::Kind::Add;
    add.withBg = false;
    CategoryItemForSelect* addCell = buildCategoryItemBase(
        S::category_option_add_sub(), QString(), false, std::nullopt,
        [this] {
            // A sub-category takes its parent's kind.
            if (m_callbacks.onAddSub)
                m_callbacks.onAddSub(m_parent, m_parent.type);
        },
        add, this);
    addCell->setObjectName(QStringLiteral("category_add_sub"));
    m_cells << addCell;
    relayout();
}

int CategorySubGrid::columnsFor(const QSizeF& window)
{
    if (Responsive::isDesktop(window))
        return 12;
    if (Responsive::isTablet(window))
        return 6;
    return 5;
}

void CategorySubGrid::relayout()
{
    const int columns = columnsFor(QSizeF(window()->size()));
    // m_columns starts at 0, which columnsFor never returns, so the call from the constructor
    // always places the cells.
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (CategoryItemForSelect* cell : m_cells)
        m_grid->removeWidget(cell);
    // With 5 columns, cell 7 goes to row 1, column 2.
    for (int i = 0; i < m_cells.size(); ++i)
        m_grid->addWidget(m_cells.at(i), i / columns, i % columns);
    // QGridLayout does not drop columns once used. After going from 12 to 5, columns 5 to 11 need
    // a stretch of 0 or they would keep taking width.
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
}

void CategorySubGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Inside the constructor window() may not be the final window yet, so the columns are checked
// again on showing.
void CategorySubGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    relayout();
}

} // namespace zv
