#pragma once

#include "db/db_result.h"
#include "ui/calendar/calendar_hub_contract.h"

namespace zv {

/// The calendar view's database work: a natural month of the current book
/// (from the 1st at 00:00 to its last second, whatever month start the book
/// sets), then that day's bills only when the month has any. Database errors
/// end a load without a report.
class CalendarHubPresenterImpl final : public CalenderHubPresenter
{
public:
    using CalenderHubPresenter::CalenderHubPresenter;

    void loadMonthData(int year, int month, int day) override;
    void loadBillsByDay(int year, int month, int day) override;

    /// Month and day queries run so far (tests).
    int monthQueries() const { return m_monthQueries; }
    int dayQueries() const { return m_dayQueries; }

private:
    DbResult<QList<Bill>> _loadFromDBOfMonth(int year, int month);
    DbResult<QList<Bill>> _loadFromDBOfDay(int year, int month, int day);

    int m_monthQueries = 0;
    int m_dayQueries = 0;
};

} // namespace zv
