/*
 * Keeps a display code for each book and turns it into a date range, a title and the bills to
 * show. The home state asks paramsCode, which checks that the present time lies in the shown month
 * before it reads the stored code. A code then goes to loadData, which gets its range from
 * getWeeklyDateRange and queries the database. The functions keep no state of their own; settings
 * live in the key-value store.
 */
#include "ui/home/weekly/weekly_entry_helper.h"

#include "core/clock.h"
#include "core/kv.h"
#include "core/kv_type_error.h"
#include "core/user_api_configs.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "model/book_config.h"
#include "model/filter/book_filter.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/book_manager.h"

#include <QDebug>

namespace zv {

namespace {

// The book id is part of the key, so book 7 uses main_week_entry_7. Changing this text would leave
// the saved codes unread.
QString weeklyKey(qint64 bookId)
{
    return QStringLiteral("main_week_entry_%1").arg(bookId);
}

QDateTime dayStart(const QDate& date)
{
    return date.startOfDay();
}

// The last whole second of the day, because the range's end is inclusive.
QDateTime dayEnd(const QDate& date)
{
    return QDateTime(date, QTime(23, 59, 59));
}

} // namespace

int WeeklyEntryHelper::showWeeklyEntry(qint64 bookId)
{
    // A stored value of another type falls back to the default code, so the card still works.
    try {
        return int(KV::getUserInt(weeklyKey(bookId), 1));
    } catch (const KvTypeError& e) {
        qWarning() << "WeeklyEntryHelper: stored code has the wrong kind:" << e.what();
        return 1;
    }
}

void WeeklyEntryHelper::setWeeklyEntry(qint64 bookId, int code)
{
    KV::saveUserInt(weeklyKey(bookId), code);
}

std::pair<QDateTime, QDateTime> WeeklyEntryHelper::getWeeklyDateRange(int code)
{
    const QDateTime now = Clock::instance().now();
    const QDate today = now.date();
    switch (code) {
    case 1:
    case 12:
    case 13: {
        // The walk back needs a Qt weekday number, 1 for Monday to 7 for Sunday, and takes at most
        // six steps. On a Wednesday with a week start of 7 it goes back three days to Sunday, and
        // the range ends on Saturday.
        const int weekStart = UserApiConfigs::getWeekStart();
        QDate first = today;
        // Whole calendar days, so a day with a clock change counts once.
        while (first.dayOfWeek() != weekStart)
            first = first.addDays(-1);
        return {dayStart(first), dayEnd(first.addDays(6))};
    }
    case 2:
    case 22:
    case 23:
        return {dayStart(today.addDays(-6)), dayEnd(today)};
    default:
        return {now, now};
    }
}

DbResult<std::shared_ptr<WeeklyEntryData>> WeeklyEntryHelper::loadData(int code, qint64 bookId)
{
    // A null pointer here is a success without a card; callers must tell it apart from the DbError
    // returned below.
    if (code == -1)
        return std::shared_ptr<WeeklyEntryData>();
    const auto [start, end] = getWeeklyDateRange(code);
    Book book;
    book.bookid = bookId;
    BookFilter books(book);
    DateFilter range;
    range.setTimeRangeFilter(start, end);
    BillDao::TimeListOptions options;
    options.sortByTimeDesc = false;
    DbResult<QList<Bill>> bills =
        BillDao().listByTime(AccountManager::instance().userId(), books, range, std::nullopt, options);
    if (!bills)
        return DbError{bills.error()};
    return std::make_shared<WeeklyEntryData>(code, start, end, bills.value());
}

int WeeklyEntryHelper::paramsCode(const DateFilter& homeMonth)
{
    const Book& book = BookManager::instance().currentBook();
    const auto period = BookConfig::getTimeRangeInSec(homeMonth.year, homeMonth.month, book.config);
    const qint64 now = Clock::instance().nowSec();
    // Both bounds belong to the period, so its last second still shows the card.
    if (now < period[0] || now > period[1])
        return -1;
    return showWeeklyEntry(book.bookid);
}

void WeeklyEntryHelper::installCodeSource()
{
    HomeState::instance().setWeeklyCodeSource(&WeeklyEntryHelper::paramsCode);
}

QString WeeklyEntryHelper::titleOf(int code)
{
    switch (code) {
    case 1:
        return S::weekly_stat_title_week_spend();
    case 12:
        return S::weekly_stat_title_week_income();
    case 13:
        return S::weekly_stat_title_week_balance();
    case 2:
        return S::weekly_stat_title_latest7days_spend();
    case 22:
        return S::weekly_stat_title_latest7days_income();
    case 23:
        return S::weekly_stat_title_latest7days_balance();
    default:
        return {};
    }
}

} // namespace zv
