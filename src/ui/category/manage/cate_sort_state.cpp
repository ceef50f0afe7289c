/*
 * Holds the list being sorted, moves entries in memory and sends the result through the presenter.
 * load() has to come first, since moves and saves do nothing without a list.
 */
#include "ui/category/manage/cate_sort_state.h"

#include <QPointer>

namespace zv {

CateSortState::CateSortState(qint64 bookId, int kind, std::optional<Category> parent, QObject* parent_)
    : QObject(parent_), m_bookId(bookId), m_kind(kind), m_parent(std::move(parent))
{
}

void CateSortState::load()
{
    m_list = m_parent ? m_presenter.loadSubList(*m_parent) : m_presenter.loadList(m_bookId, m_kind);
    m_loaded = true;
    Q_EMIT changed();
}

void CateSortState::onSortChanged(int from, int to)
{
    if (!m_list || from < 0 || from >= m_list->size())
        return;
    // Taking the entry out shifts the later ones up by one: in a list of 4, moving 1 before 3 ends
    // at index 2, and moving 1 before 2 changes nothing.
    if (from < to)
        --to;
    to = qBound(0, to, int(m_list->size()) - 1);
    if (to == from)
        return;
    m_list->move(from, to);
    m_changed = true;
    Q_EMIT changed();
}

QCoro::Task<void> CateSortState::save()
{
    if (m_saving || !m_list || !m_changed)
        co_return;
    m_saving = true;
    Q_EMIT changed();
    // This object can be destroyed while the call waits, so the coroutine works on its own copies
    // and checks this pointer before it touches members again.
    QPointer<CateSortState> self(this);
    const ManagePresenter presenter = m_presenter;
    const QList<Category> list = *m_list;
    const bool ok = co_await presenter.reOrder(list, m_kind, !m_parent.has_value());
    if (!self)
        co_return;
    m_saving = false;
    if (ok) {
        for (int i = 0; i < m_list->size(); ++i)
            (*m_list)[i].sort = i;
        m_changed = false;
    }
    Q_EMIT changed();
    if (ok)
        Q_EMIT saved();
}

} // namespace zv
