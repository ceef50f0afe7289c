/*
 * Keeps the category tree, the opened band and the choice of one grid in step with the editor's
 * book. `start` subscribes first and then loads: the local tree is shown at once, and a server
 * fetch may replace it later. Loads and taps both write the choice through `select` into the
 * shared `BillEditorState`, while the tree and the opened node live here. Redraws are requested
 * through `rebuild`, in addition to the entry's own change signal.
 */
#include "ui/bill/category/choose_category_state.h"

#include "core/event_bus.h"
#include "core/responsive.h"
#include "core/user_api_configs.h"
#include "net/catcher/start_task.h"
#include "ui/bill/submit/bill_editor_state.h"

#include <QPointer>
#include <QVariantList>

namespace zv {

// The small phone test comes first and ignores orientation. For a desktop the shape of the window
// decides: 1300 by 1000 reaches 1.3 and gets cells twice as wide as high. The height check guards
// the division.
ChooseCategoryState::GridLayout ChooseCategoryState::layoutFor(const QSizeF& window)
{
    const bool landscape = Responsive::isLandscape(window);
    if (Responsive::isSmallPhone(window))
        return {5, 0.9};
    if (Responsive::isDesktop(window)) {
        const bool wide = window.height() > 0 && window.width() / window.height() >= 1.3;
        return {8, wide ? 2.0 : 1.0};
    }
    if (Responsive::isTablet(window))
        return {6, landscape ? 2.2 : 1.2};
    return {5, landscape ? 2.0 : 1.0};
}

int ChooseCategoryState::rowCount(int count, int columns)
{
    if (count <= 0 || columns <= 0)
        return 0;
    // Rounds up, so a partly filled last row counts: 11 categories in 5 columns give 15 / 5 = 3
    // rows.
    return (count + columns - 1) / columns;
}

// Kind 5 is folded into 0 here, so loading, event matching and lookups of the choice all work with
// the spending kind.
ChooseCategoryState::ChooseCategoryState(BillEditorState& entry, int kind, qint64 initialCategoryId,
                                         OnSelect onSelect, QObject* parent)
    : QObject(parent), m_entry(entry), m_kind(kind == 5 ? 0 : kind), m_initialId(initialCategoryId),
      m_onSelect(std::move(onSelect))
{
}

qint64 ChooseCategoryState::bookId() const
{
    return m_entry.selectBook().bookid;
}

void ChooseCategoryState::start()
{
    EventBus& bus = EventBus::eventBus();
    // A payload that is no number becomes -2, which matches neither spending nor income and is
    // thus ignored.
    const auto kindOf = [](const QVariant& v) { return v.canConvert<int>() ? v.toInt() : -2; };
    bus.addListener(
        QStringLiteral("category.update"), [this, kindOf](const QVariant& v) { onKindEvent(kindOf(v)); },
        this);
    bus.addListener(
        QStringLiteral("category.reorder"), [this, kindOf](const QVariant& v) { onKindEvent(kindOf(v)); },
        this);
    bus.addListener(
        QStringLiteral("category.delete"),
        [this, kindOf](const QVariant& v) {
            // This event carries a list with the kind in second place; a shorter list is dropped.
            const QVariantList pair = v.toList();
            if (pair.size() >= 2)
                onKindEvent(kindOf(pair.at(1)));
        },
        this);
    connect(&m_entry, &BillEditorState::selectBookChanged, this, &ChooseCategoryState::onBookChanged);
    // Must be read before the load, since `setSelectedCategory` consults it when deciding whether
    // to open the first band.
    m_expandFirst = UserApiConfigs::isExpandSubList();
    initCategoryList();
}

std::optional<Category> ChooseCategoryState::selected() const
{
    return m_entry.chooseCategory(bookId(), m_kind);
}

void ChooseCategoryState::initCategoryList()
{
    // Remembered so that `onBookChanged` can tell a real change of book from a signal for the same
    // one.
    m_loadedBook = bookId();
    const QList<Category> list = m_presenter.loadList(m_loadedBook, m_kind);
    // The choice and the first band are settled before `refreshList`, so the redraw it asks for
    // already finds them.
    setSelectedCategory(list);
    refreshList(list, true);
    startTask(updateCategoryList());
}

void ChooseCategoryState::loadListFromDB()
{
    refreshList(m_presenter.loadList(bookId(), m_kind), true);
}

QCoro::Task<void> ChooseCategoryState::updateCategoryList()
{
    const qint64 book = bookId();
    const int kind = m_kind;
    // An empty list forces a fetch even when the stamp is fresh.
    const bool empty = !m_list || m_list->isEmpty();
    if (!ManagePresenter::needRefresh(book, kind) && !empty)
        co_return;
    // This object can be destroyed while the coroutine is suspended. The presenter is therefore
    // copied into the coroutine's frame, and no member is touched after the await until `self` has
    // been checked.
    QPointer<ChooseCategoryState> self(this);
    const ManagePresenter presenter = m_presenter;
    const ManagePresenter::Lists lists = co_await presenter.refresh(book, kind);
    if (!self)
        co_return;
    // The editor may have moved to another book while the reply was on its
    // way; that book's own load has its own fetch.
    const QList<Category>& mine = kind == Category::kTypeIncome ? lists.second : lists.first;
    // An empty reply leaves the local tree standing; `refreshEnded` is still emitted below.
    if (bookId() == book && !mine.isEmpty()) {
        setSelectedCategory(mine);
        refreshList(mine, true);
    }
    Q_EMIT refreshEnded();
}

bool ChooseCategoryState::select(const std::optional<Category>& category)
{
    if (!category)
        return false;
    const qint64 book = category->bookId.value_or(-1);
    const std::optional<Category> current = m_entry.chooseCategory(book, category->type);
    if (current && current->id == category->id)
        return false;
    m_entry.setChooseCategory(book, category->type, category);
    return true;
}

// Without an initial id the first top-level category is the candidate; otherwise both levels are
// searched for the id. If it is not found the candidate stays empty: the entry keeps what it had
// and `m_onSelect` is told of nothing.
void ChooseCategoryState::setSelectedCategory(const QList<Category>& list)
{
    std::optional<Category> candidate;
    if (m_initialId <= 0) {
        if (!list.isEmpty())
            candidate = list.first();
        // `!m_node` holds only until a node was first set. `closed()` also counts as set, so
        // neither a reload nor a change of book opens a band that was closed.
        if (m_expandFirst && !m_node && candidate && candidate->getSubListCount() > 0)
            m_node = OpenedCategoryNode{candidate, 0, 0};
    } else {
        for (const Category& top : list) {
            if (top.id == m_initialId) {
                candidate = top;
                break;
            }
            if (top.subList) {
                for (const Category& sub : *top.subList) {
                    if (sub.id == m_initialId) {
                        candidate = sub;
                        break;
                    }
                }
            }
            // The break in the inner loop leaves just the sub-categories; this one ends the outer
            // search.
            if (candidate)
                break;
        }
    }
    // `select` returns false when it left the entry untouched, so the redraw has to be requested
    // here.
    if (!select(candidate))
        Q_EMIT rebuild();
    if (m_onSelect)
        m_onSelect(candidate);
}

void ChooseCategoryState::refreshList(const QList<Category>& list, bool notify)
{
    m_list = list;
    // The node holds its own copy of the category, so it is replaced by the one with the same id
    // from the new list; otherwise the band would go on showing the old sub-categories.
    if (m_node && m_node->category) {
        for (const Category& top : list) {
            if (top.id == m_node->category->id) {
                m_node->category = top;
                break;
            }
        }
    }
    if (notify)
        Q_EMIT rebuild();
}

void ChooseCategoryState::onBookChanged()
{
    if (bookId() == m_loadedBook)
        return;
    // The open node belongs to the previous book's tree and must be dropped before the new one
    // loads.
    m_node = OpenedCategoryNode::closed();
    initCategoryList();
}

void ChooseCategoryState::onKindEvent(int kind)
{
    if (kind == m_kind)
        loadListFromDB();
}

// Suppose sub-category 12 of parent 3 is chosen and the band is closed. The first tap on 3 opens
// the band and keeps 12; the second closes it and makes 3 itself the choice. Tapping a parent
// without sub-categories closes whichever band was open.
void ChooseCategoryState::onClickParent(const Category& category, int row, int column)
{
    if (m_node && m_node->category && m_node->category->id == category.id) {
        m_node = OpenedCategoryNode::closed();
        Q_EMIT rebuild();
        select(category);
        return;
    }
    if (category.getSubListCount() > 0)
        m_node = OpenedCategoryNode{category, row, column};
    else
        m_node = OpenedCategoryNode::closed();
    // A chosen sub-category of the tapped parent stays chosen: the tap only
    // opens its band.
    const std::optional<Category> current = m_entry.chooseCategory(category.bookId.value_or(-1), m_kind);
    const bool subChosen = current && current->parentid.value_or(-1) > 0 && current->parentid == category.id;
    if (!subChosen)
        select(category);
    Q_EMIT rebuild();
    if (m_onSelect)
        m_onSelect(category);
}

// The opened node is left alone, so the band stays open after a pick.
void ChooseCategoryState::onClickSub(const Category& category)
{
    select(category);
    if (m_onSelect)
        m_onSelect(category);
}

} // namespace zv
