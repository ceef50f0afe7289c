#pragma once

#include "model/category.h"
#include "ui/category/category_item.h"

#include <QWidget>

class QToolButton;

namespace zv {

class ArrowIndicatorRightWidget;
class CategorySubGrid;

/// The card of a top-level category on the management page, 12 pixels
/// below the one before: the icon (with the badge when it has
/// sub-categories), the name, a "more" button and a chevron (right when
/// collapsed, down when expanded). A tap on the line (or Space) calls the
/// tap callback; the more button, the context menu, Enter or the Menu key
/// the more callback. Expanded, the card shows the sub-category grid on the page
/// background with 16 pixels of margin left, right and below.
class CategoryManageCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryManageCard)

public:
    CategoryManageCard(Category category, bool expanded, CategoryManageCallbacks callbacks,
                       QWidget* parent = nullptr);

    const Category& category() const { return m_category; }
    bool expanded() const { return m_expanded; }
    /// The grid of sub-categories; none while collapsed.
    CategorySubGrid* subGrid() const { return m_grid; }
    QToolButton* moreButton() const { return m_more; }

    void tap();
    void more();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Category m_category;
    bool m_expanded;
    CategoryManageCallbacks m_callbacks;
    QWidget* m_line = nullptr;
    QWidget* m_gridHolder = nullptr;
    CategorySubGrid* m_grid = nullptr;
    QToolButton* m_more = nullptr;
};

} // namespace zv
