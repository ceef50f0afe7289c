/*
 * Runs the calendar's bill queries and hands the results to the attached view. A month load
 * queries the month, groups it into a day list and then queries one day; a day load runs just the
 * second query. Each result carries the date it was asked for, so the view can drop one that no
 * longer matches. A failed query is logged and the view is not called.
 */
#include "ui/calendar/calendar_hub_presenter_impl.h"

#include "db/bill_dao.h"
#include "model/billlist/range_bill_list_day.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "net/account_manager.h"
#include "net/book_manager.h"

#include <QDebug>

namespace zv {

DbResult<QList<Bill>> CalendarHubPresenterImpl::_loadFromDBOfMonth(int year, int month)
{
    ++m_monthQueries;
    BookFilter books(BookManager::instance().currentBook());
    DateFilter date;
    date.setMonthFilter(year, month);
    // No book configuration: the natural month.
    return BillDao().listByTime(AccountManager::instance().userId(), books, date, std::nullopt);
}

DbResult<QList<Bill>> CalendarHubPresenterImpl::_loadFromDBOfDay(int year, int month, int day)
{
    ++m_dayQueries;
    BookFilter books(BookManager::instance().currentBook());
    DateFilter date;
    // The filter takes a day as the epoch seconds of its local midnight.
    date.setSingleDayFilter(QDate(year, month, day).startOfDay().toSecsSinceEpoch());
    return BillDao().listByDay(AccountManager::instance().userId(), date, books);
}

void CalendarHubPresenterImpl::loadMonthData(int year, int month, int day)
{
    DbResult<QList<Bill>> bills = _loadFromDBOfMonth(year, month);
    if (!bills) {
        qWarning() << "calendar month not loaded:" << bills.error();
        return;
    }
    auto list = std::make_shared<RangeBillListDay>(false);
    list->refresh(bills.value());
    std::optional<QList<Bill>> dayBills;
    // An empty month cannot hold bills for the day, so the second query is skipped and the view
    // gets nullopt.
    if (!bills.value().isEmpty()) {
        DbResult<QList<Bill>> ofDay = _loadFromDBOfDay(year, month, day);
        if (!ofDay) {
            qWarning() << "calendar day not loaded:" << ofDay.error();
            // Leaving here also drops the month just read, so the view never gets a month without
            // its day.
            return;
        }
        dayBills = std::move(ofDay).value();
    }
    if (view())
        view()->onGetData(year, month, std::move(list), std::move(dayBills));
}

void CalendarHubPresenterImpl::loadBillsByDay(int year, int month, int day)
{
    DbResult<QList<Bill>> bills = _loadFromDBOfDay(year, month, day);
    if (!bills) {
        qWarning() << "calendar day not loaded:" << bills.error();
        return;
    }
    if (view())
        view()->onGetBillsOfDay(year, month, day, std::move(bills).value());
}

} // namespace zv
