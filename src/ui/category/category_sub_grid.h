#pragma once

#include "model/category.h"
#include "ui/category/category_item.h"

#include <QList>
#include <QSizeF>
#include <QWidget>

class QGridLayout;

namespace zv {

class CategoryItemForSelect;

/// The grid of a top-level category's sub-categories inside its management
/// card: one cell per sub-category (no circle behind the icon, never
/// selected) and, last, the "Add Subcategory" cell. It does not scroll by
/// itself; its columns follow the window's layout class and are re-laid
/// when the window changes class.
class CategorySubGrid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategorySubGrid)

public:
    CategorySubGrid(Category parentCategory, CategoryManageCallbacks callbacks, QWidget* parent = nullptr);

    /// 12 on the desktop layout, 6 on the tablet layout, 5 otherwise.
    static int columnsFor(const QSizeF& window);
    int columns() const { return m_columns; }
    /// The sub-category cells followed by the add cell.
    const QList<CategoryItemForSelect*>& cells() const { return m_cells; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void relayout();

    Category m_parent;
    CategoryManageCallbacks m_callbacks;
    QGridLayout* m_grid = nullptr;
    QList<CategoryItemForSelect*> m_cells;
    int m_columns = 0;
};

} // namespace zv
