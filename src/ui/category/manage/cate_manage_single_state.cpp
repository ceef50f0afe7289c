/*
 * Holds one kind's category list and expanded ids, filling the list from the table first and then,
 * when due, from the server.
 */
#include "ui/category/manage/cate_manage_single_state.h"

#include "net/catcher/start_task.h"

#include <QPointer>

namespace zv {

CateManageSingleState::CateManageSingleState(int kind, Book book, QObject* parent)
    : QObject(parent), m_kind(kind), m_book(std::move(book))
{
}

void CateManageSingleState::toggleExpanded(qint64 id)
{
    if (!m_expanded.remove(id))
        m_expanded.insert(id);
    emit changed();
}

void CateManageSingleState::loadData(bool force)
{
    m_cateList = m_presenter.loadList(bookId(), m_kind);
    m_loaded = true;
    emit changed();
    // An empty table forces the server call.
    if (force)
        startTask(onRefresh(m_cateList.isEmpty()));
}

QCoro::Task<void> CateManageSingleState::onRefresh(bool force)
{
    const bool shared = m_book.membercount >= 2;
    // A book with two or more members skips the stamp test, so it is refreshed every time.
    if (!force && !shared && !ManagePresenter::needRefresh(bookId(), m_kind))
        co_return;
    const quint64 sequence = ++m_sequence;
    // Overlapping refreshes are counted: with two running, true is emitted once and false only
    // after the second reply.
    if (m_running++ == 0)
        emit refreshingChanged(true);
    QPointer<CateManageSingleState> self(this);
    const ManagePresenter presenter = m_presenter;
    const ManagePresenter::Lists lists = co_await presenter.refresh(bookId(), m_kind);
    if (!self)
        co_return;
    const QList<Category>& fetched = m_kind == Category::kTypeIncome ? lists.second : lists.first;
    // An older reply that lands after a newer request went out is not shown.
    if (sequence == m_sequence && !fetched.isEmpty()) {
        // An empty reply never gets here, so it cannot wipe the shown list.
        m_cateList = fetched;
        m_loaded = true;
        emit changed();
    }
    if (--m_running == 0)
        emit refreshingChanged(false);
}

} // namespace zv
