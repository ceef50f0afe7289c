/*
 * Holds the book and the day range to be cleared and carries out the clearing. The setters refuse
 * a value that would break the rules and emit changed() only for an accepted one, so a stored pair
 * of dates is in order. startClear() takes a copy of the input, waits for the server and touches
 * the local bills only after its success; then come the refresh event and the user log.
 */
#include "ui/book/clear/clear_book_state.h"

#include "core/event_bus.h"
#include "core/toast.h"
#include "db/bill_dao.h"
#include "db/user_log_dao.h"
#include "i18n/s.h"
#include "model/user_log.h"
#include "net/account_manager.h"
#include "net/api/book_api.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>

namespace zv {

ClearBookState::ClearBookState(const std::optional<Book>& book, QObject* parent) : BookWorkState(parent)
{
    // A book of another user is dropped without a toast and the page starts with none chosen,
    // whereas chooseBook() tells the user why it refuses.
    if (book && book->userid == AccountManager::instance().userId())
        m_book = book;
}

bool ClearBookState::chooseBook(const Book& book)
{
    if (!book.isBookOwner(AccountManager::instance().userId())) {
        toast(S::error_only_book_owner_can_clear());
        return false;
    }
    m_book = book;
    Q_EMIT changed();
    return true;
}

bool ClearBookState::setStart(const QDate& date)
{
    // Only a strictly earlier end is refused, so the same day may be first and last. While the
    // other date is unset, any day passes.
    if (m_end && *m_end < date) {
        toast(S::error_end_date_before_start_date());
        return false;
    }
    m_start = date;
    Q_EMIT changed();
    return true;
}

bool ClearBookState::setEnd(const QDate& date)
{
    if (m_start && *m_start > date) {
        toast(S::error_end_date_before_start_date());
        return false;
    }
    m_end = date;
    Q_EMIT changed();
    return true;
}

bool ClearBookState::checkStart() const
{
    // Clearing is an account's operation: signed out nothing would be cleared anywhere but here.
    if (!AccountManager::instance().checkLogin())
        return false;
    if (!m_book) {
        toast(S::error_choose_book_to_clear());
        return false;
    }
    if (!m_start || !m_end) {
        toast(S::error_choose_date_range());
        return false;
    }
    return true;
}

// Both ends are inclusive and in local time. For one day without a clock change, the second value
// is 86399 above the first.
std::pair<qint64, qint64> ClearBookState::rangeOf(const QDate& start, const QDate& end)
{
    return {QDateTime(start, QTime(0, 0, 0)).toSecsSinceEpoch(),
            QDateTime(end, QTime(23, 59, 59)).toSecsSinceEpoch()};
}

QCoro::Task<bool> ClearBookState::startClear()
{
    if (isBusy() || !checkStart())
        co_return false;
    // Everything needed after the wait is copied to locals here, because this object may be
    // destroyed or given other values meanwhile. Past the co_await, the code uses only these
    // locals and the guarded self.
    const Book book = *m_book;
    const auto [start, end] = rangeOf(*m_start, *m_end);
    const QString userId = AccountManager::instance().userId();
    const QPointer<BookWorkState> self(this);
    setBusy(self, true);
    const APIResult result = co_await BookAPI().clearBook(userId, book.bookid, start, end);
    if (!result.isSuccess()) {
        setBusy(self, false);
        co_return false;
    }
    // The local delete excludes its upper bound: one second more takes the
    // last second of the last day too.
    QCoro::Task<void> local = deleteLocally(self, BillDao::clearBookSelection(userId, book.bookid, start, end + 1),
                                            QStringLiteral("Clear book:"));
    co_await std::move(local);
    setBusy(self, false);
    // Sent after the local delete, so listeners that read the table again no longer find the
    // deleted bills.
    EventBus::eventBus().sendEvent(QStringLiteral("bill.main_refresh_local"));
    // The log receives end itself, not the end + 1 of the local delete. A failed entry only warns,
    // since the clearing is already done and the result stays true.
    if (const DbResult<void> logged = UserLogDao().insert(UserLog::newClearBookLog(&book, start, end));
        !logged)
        qWarning().noquote() << "Clear book: the user log entry was not written:" << logged.error();
    co_return true;
}

} // namespace zv
