/*
 * Marks work on a whole book as busy and deletes the selected local bills step by step, reaching
 * the state through a QPointer so that the deletion can go on without it.
 */
#include "ui/book/detail/book_work_state.h"

#include "ui/kit/stepwise_run.h"

#include <functional>

#include <QDebug>

namespace zv {

void BookWorkState::setBusy(const QPointer<BookWorkState>& state, bool busy)
{
    if (!state)
        return;
    state->m_busy = busy;
    Q_EMIT state->changed();
}

QCoro::Task<void> BookWorkState::deleteLocally(QPointer<BookWorkState> state, BillBulkDeletion::Selection selection,
                                               QString work)
{
    const std::function<void(int)> report = [state](int percent) {
        if (state)
            Q_EMIT state->localProgress(percent);
    };
    BillBulkDeletion deletion(std::move(selection));
    DbResult<void> deleted = deletion.begin();
    // A failed begin() skips the steps and ends in the same warning; the caller gets no error
    // back.
    if (deleted)
        deleted = co_await runStepwise(deletion, report);
    if (!deleted)
        qWarning().noquote() << work << "the local bills were not deleted:" << deleted.error();
}

} // namespace zv
