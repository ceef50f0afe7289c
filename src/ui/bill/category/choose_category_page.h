#pragma once

#include "model/category.h"
#include "ui/bill/category/choose_category_state.h"

#include <QWidget>

namespace zv {

class BillEditorState;
class ChooseCategoryRowWidget;
class LazyWidgetList;

/// The category grid of a bill editor tab (kind 0 spending, also for
/// reimbursable spending; 1 income) over `ChooseCategoryState`: rows of
/// category cells built as they scroll into view, the opened row with its
/// band of sub-categories, and the options of a long press (manage the
/// current book's categories, the category's statistics, adding a
/// sub-category to a top-level one).
class ChooseCategoryPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseCategoryPage)

public:
    /// `initialCategoryId`: the edited bill's category, -1 for none.
    ChooseCategoryPage(BillEditorState& entry, int kind, qint64 initialCategoryId = -1,
                       ChooseCategoryState::OnSelect onSelect = {}, QWidget* parent = nullptr);

    ChooseCategoryState& state() const { return *m_state; }
    int kind() const { return m_state->kind(); }
    /// The layout in use (from the window's size).
    ChooseCategoryState::GridLayout gridLayout() const { return m_layout; }
    int columns() const { return m_layout.columns; }
    LazyWidgetList* rows() const { return m_rows; }
    /// The row's widget once built, else none.
    ChooseCategoryRowWidget* rowWidget(int row) const;

    /// Draws the list again now when a redraw is waiting.
    void flushRebuild();
    /// The options of a long press on the cell of `category`.
    void showCategoryOption(const Category& category);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRebuild();
    void rebuildNow();
    bool updateLayout();

    ChooseCategoryState* m_state = nullptr;
    LazyWidgetList* m_rows = nullptr;
    ChooseCategoryState::GridLayout m_layout;
    bool m_smallPhone = false;
    bool m_rebuildPending = false;
};

} // namespace zv
