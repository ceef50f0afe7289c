#include "ui/book/clear/clear_book_state.h"

#include "core/event_bus.h"
#include "core/toast.h"
#include "db/bill_bulk_deletion.h"
#include "db/bill_dao.h"
#include "db/user_log_dao.h"
#include "i18n/s.h"
#include "model/user_log.h"
#include "net/account_manager.h"
#include "net/api/book_api.h"
#include "ui/kit/stepwise_run.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>

namespace zv {

ClearBookState::ClearBookState(const std::optional<Book>& book, QObject* parent) : QObject(parent)
{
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

std::pair<qint64, qint64> ClearBookState::rangeOf(const QDate& start, const QDate& end)
{
    return {QDateTime(start, QTime(0, 0, 0)).toSecsSinceEpoch(),
            QDateTime(end, QTime(23, 59, 59)).toSecsSinceEpoch()};
}

QCoro::Task<bool> ClearBookState::startClear()
{
    if (m_busy || !checkStart())
        co_return false;
    const Book book = *m_book;
    const auto [start, end] = rangeOf(*m_start, *m_end);
    const QString userId = AccountManager::instance().userId();
    m_busy = true;
    Q_EMIT changed();
    QPointer<ClearBookState> self(this);
    const auto finish = [self] {
        if (!self)
            return;
        self->m_busy = false;
        Q_EMIT self->changed();
    };
    const APIResult result = co_await BookAPI().clearBook(userId, book.bookid, start, end);
    if (!result.isSuccess()) {
        finish();
        co_return false;
    }
    // Years of a book can be hundreds of thousands of bills: they go in
    // steps of one transaction while the window keeps painting. The local
    // delete excludes its upper bound: one second more takes the last
    // second of the last day too.
    const auto report = [self](int percent) {
        if (self)
            Q_EMIT self->localProgress(percent);
    };
    BillBulkDeletion deletion(BillDao::clearBookSelection(userId, book.bookid, start, end + 1));
    DbResult<void> cleared = deletion.begin();
    if (cleared)
        cleared = co_await runStepwise(deletion, report);
    if (!cleared)
        qWarning().noquote() << "Clear book: the local bills were not deleted:" << cleared.error();
    finish();
    EventBus::eventBus().sendEvent(QStringLiteral("bill.main_refresh_local"));
    if (const DbResult<void> logged = UserLogDao().insert(UserLog::newClearBookLog(&book, start, end));
        !logged)
        qWarning().noquote() << "Clear book: the user log entry was not written:" << logged.error();
    co_return true;
}

} // namespace zv
