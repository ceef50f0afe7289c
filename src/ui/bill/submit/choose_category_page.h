#pragma once

#include "model/category.h"

#include <QList>
#include <QWidget>

class QGridLayout;

namespace zv {

class BillEditorState;

/// The category grid of one kind (0 spending, also for reimbursable
/// spending; 1 income) on a bill editor tab. It shows the selected book's
/// local categories and keeps the choice in the editor's entry; a book
/// change reloads it. The first category is chosen while nothing is.
class ChooseCategoryPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseCategoryPage)

public:
    ChooseCategoryPage(BillEditorState& entry, int kind, QWidget* parent = nullptr);

    int kind() const { return m_kind; }
    const QList<Category>& categories() const { return m_categories; }
    /// Columns of the grid for a window width.
    static int columnsFor(int windowWidth);
    int columns() const { return m_columns; }

    /// Reads the local list of the selected book again.
    void reload();
    /// A tap on a cell.
    void choose(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildGrid();

    BillEditorState& m_entry;
    int m_kind;
    int m_columns = 5;
    QList<Category> m_categories;
    QGridLayout* m_grid = nullptr;
};

} // namespace zv
