#pragma once

#include "core/i_presenter.h"
#include "model/bill.h"

#include <QList>
#include <memory>
#include <optional>

namespace zv {

class RangeBillListDay;

/// The calendar view as its presenter sees it.
class CalenderHubView
{
public:
    virtual ~CalenderHubView() = default;

    /// A month's bills grouped by day and, when the month had bills, the
    /// bills of the day that was asked for.
    virtual void onGetData(int year, int month, std::shared_ptr<RangeBillListDay> list,
                           std::optional<QList<Bill>> dayBills) = 0;
    virtual void onGetBillsOfDay(int year, int month, int day, QList<Bill> dayBills) = 0;

protected:
    CalenderHubView() = default;
    CalenderHubView(const CalenderHubView&) = default;
    CalenderHubView& operator=(const CalenderHubView&) = default;
};

/// Reads the current book's bills of a natural month or a day from the
/// local database for a `CalenderHubView`.
class CalenderHubPresenter : public IPresenter<CalenderHubView>
{
public:
    using IPresenter::IPresenter;

    /// The month (and the day, when the month has bills).
    virtual void loadMonthData(int year, int month, int day) = 0;
    virtual void loadBillsByDay(int year, int month, int day) = 0;
};

} // namespace zv
