#pragma once

#include "model/category.h"
#include "ui/bill/category/opened_category_node.h"
#include "ui/category/manage_presenter.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <functional>
#include <optional>

namespace zv {

class BillEditorState;

/// The logic of one category grid of the bill editor (kind 0 spending, also
/// for reimbursable spending; 1 income): the tree of the editor's book read
/// from the local table and fetched again when due, the choice (kept in the
/// editor's entry under "bookId_kind"), the open band of sub-categories and
/// what taps do. The view redraws on `rebuild` and on the entry's category
/// signal.
class ChooseCategoryState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseCategoryState)

public:
    /// Told of every pick (also "nothing" after a load without a category).
    using OnSelect = std::function<void(const std::optional<Category>&)>;

    /// Columns and width-to-height ratio of the cells for a window size.
    struct GridLayout
    {
        int columns = 5;
        double aspectRatio = 1.0;
    };
    static GridLayout layoutFor(const QSizeF& window);
    /// Rows needed for `count` cells.
    static int rowCount(int count, int columns);

    /// `initialCategoryId`: the edited bill's category, 0 or less for none.
    ChooseCategoryState(BillEditorState& entry, int kind, qint64 initialCategoryId, OnSelect onSelect,
                        QObject* parent = nullptr);

    int kind() const { return m_kind; }
    /// The editor's book.
    qint64 bookId() const;

    /// Subscribes to the category events and the editor's book, reads the
    /// expand-first setting and loads.
    void start();

    /// The top-level categories (each with its sub-categories); none before
    /// the first load.
    const std::optional<QList<Category>>& list() const { return m_list; }
    /// None until a band was first opened or closed.
    const std::optional<OpenedCategoryNode>& openedNode() const { return m_node; }
    /// The choice of the editor's book and this kind.
    std::optional<Category> selected() const;

    /// Local tree, initial choice, then a server fetch when due (not awaited).
    void initCategoryList();
    /// Reads the local tree again, keeping the choice and asking no server.
    void loadListFromDB();
    /// Fetches the tree when its stamp is a day old or the list is empty.
    /// A reply for a book or kind no longer shown changes nothing here.
    QCoro::Task<void> updateCategoryList();

    /// Puts the category in the entry under its own book and type. False
    /// for nothing and for the category already chosen there.
    bool select(const std::optional<Category>& category);
    void onClickParent(const Category& category, int row, int column);
    void onClickSub(const Category& category);

Q_SIGNALS:
    /// The view should draw the list, the band and the marks again.
    void rebuild();
    /// A server fetch started by this state has ended (used or dropped).
    void refreshEnded();

private:
    void setSelectedCategory(const QList<Category>& list);
    void refreshList(const QList<Category>& list, bool notify);
    void onBookChanged();
    void onKindEvent(int kind);

    BillEditorState& m_entry;
    int m_kind;
    qint64 m_initialId;
    OnSelect m_onSelect;
    ManagePresenter m_presenter;
    std::optional<QList<Category>> m_list;
    std::optional<OpenedCategoryNode> m_node;
    bool m_expandFirst = true;
    qint64 m_loadedBook = 0;
};

} // namespace zv
