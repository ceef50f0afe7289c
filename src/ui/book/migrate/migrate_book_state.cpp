/*
 * Keeps the two sides of a migration and runs it. The choosers and checkStart() settle what may
 * start, and startMigrate() then carries the move through its server and local steps in a fixed
 * order. That coroutine can outlive its object, so after the first wait it works on copied ids and
 * a guarded pointer.
 */
#include "ui/book/migrate/migrate_book_state.h"

#include "core/toast.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/book_api.h"
#include "net/catcher/start_task.h"
#include "net/sync/data_syncer_v2.h"
#include "ui/category/manage_presenter.h"

#include <QDebug>
#include <QPointer>

namespace zv {

namespace {

QCoro::Task<void> refreshCategories(qint64 bookId)
{
    co_await ManagePresenter().refresh(bookId, -1);
}

} // namespace

MigrateBookState::MigrateBookState(const Book& book, QObject* parent) : BookWorkState(parent)
{
    // Another owner's book leaves the source empty, and checkStart() refuses until one is chosen.
    if (book.isOwner())
        m_source = book;
    push = []() -> QCoro::Task<bool> { return DataSyncerV2::instance().startPush(); };
    startSync = [] { startTask(DataSyncerV2::instance().startSync()); };
}

bool MigrateBookState::chooseSource(const Book& book)
{
    if (m_target && m_target->bookid == book.bookid) {
        toast(S::migrate_book_error_same_book());
        return false;
    }
    if (!book.isOwner()) {
        toast(S::migrate_book_error_only_owner());
        return false;
    }
    m_source = book;
    Q_EMIT changed();
    return true;
}

bool MigrateBookState::chooseTarget(const Book& book)
{
    // Unlike the source, the target may belong to another owner.
    if (m_source && m_source->bookid == book.bookid) {
        toast(S::migrate_book_error_same_book());
        return false;
    }
    m_target = book;
    Q_EMIT changed();
    return true;
}

bool MigrateBookState::checkStart() const
{
    if (!m_source) {
        toast(S::migrate_book_error_no_source_book());
        return false;
    }
    if (!m_target) {
        toast(S::migrate_book_error_no_target_book());
        return false;
    }
    return AccountManager::instance().checkLogin();
}

QCoro::Task<bool> MigrateBookState::startMigrate()
{
    if (isBusy() || !checkStart())
        co_return false;
    // Copied before the first co_await, as the choice may change or the object go while the calls
    // run.
    const qint64 sourceId = m_source->bookid;
    const qint64 targetId = m_target->bookid;
    const QString userId = AccountManager::instance().userId();
    const QPointer<BookWorkState> self(this);
    setBusy(self, true);
    // The push's own result is not used; the count below decides. With 2 bills still waiting the
    // move stops, with 0 it goes on, and a failed count stops it too.
    co_await push();
    const DbResult<int> waiting = BillDao().countUnSyncOfBook(userId, sourceId);
    if (!waiting || waiting.value() > 0) {
        if (!waiting)
            qWarning().noquote() << "Migrate book: the waiting bills could not be counted:"
                                 << waiting.error();
        toast(S::migrate_book_error_unsynced_bills());
        setBusy(self, false);
        co_return false;
    }
    const APIResult result = co_await BookAPI().migrateBook(userId, sourceId, targetId);
    if (!result.isSuccess()) {
        setBusy(self, false);
        co_return false;
    }
    // Only what the server holds goes: a bill saved here meanwhile still
    // waits for its push.
    QCoro::Task<void> local =
        deleteLocally(self, BillDao::clearSyncedBookSelection(userId, sourceId), QStringLiteral("Migrate book:"));
    co_await std::move(local);
    setBusy(self, false);
    startTask(refreshCategories(targetId));
    // startSync is a member and cannot be read once the object is gone, so the synchroniser is
    // then called directly. An empty startSync on a living object starts nothing.
    if (!self)
        startTask(DataSyncerV2::instance().startSync());
    else if (startSync)
        startSync();
    co_return true;
}

} // namespace zv
