#pragma once

#include "model/bill.h"
#include "ui/calendar/calendar_hub_contract.h"
#include "ui/calendar/calendar_hub_presenter_impl.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSizeF>
#include <memory>

namespace zv {

class BillGroupDay;
class DateFilter;
class RangeBillListDay;

/// What the calendar view shows and its rules: the selected date (the
/// highlighted day, the day whose bills are listed and the time of a new
/// bill), the month's bills grouped by day with a map from day keys to
/// their groups, the selected day's bills, the swipe hint and the first
/// day of the week.
///
/// Results are applied only while they match the selection: a month result
/// by year and month, a day result by year, month and day.
class CalendarHubState final : public QObject, public CalenderHubView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarHubState)

public:
    /// Device-wide: the swipe hint was dismissed.
    static constexpr const char* kGuideKey = "calendar_slide_guide";

    /// Year and month of 0 or less mean none: today is selected. Otherwise
    /// that month's day of today's day of the month (its last day when the
    /// month is shorter) at 00:00.
    CalendarHubState(int year, int month, QObject* parent = nullptr);
    ~CalendarHubState() override;

    /// "2024-3-5": year, month and day without zero-filling.
    static QString getSchemaKey(const QDate& date);
    /// The day at which the view opens for a month (see the constructor).
    static QDateTime openingDate(int year, int month);
    /// The grid's cell width for a window width.
    static double cellWidth(double windowWidth);
    /// Cell width to row height: 0.8 on a small phone in portrait, 1.3/1.5 on
    /// other phones in portrait, 2.2 in landscape above 800 wide, else 1.4/0.9.
    static double rowRatio(const QSizeF& window);
    static double rowHeight(const QSizeF& window) { return cellWidth(window.width()) / rowRatio(window); }
    /// The first weekday stored under a choice: "sun" for 7, "sat" for 6, "mon" otherwise.
    static QString weekStartValue(int day);

    QDateTime selectedDate() const { return m_selected; }
    bool isLoaded() const { return m_loaded; }
    bool guideSeen() const { return m_guideSeen; }
    /// 1 Monday, 6 Saturday, 7 Sunday.
    int weekStart() const { return m_weekStart; }
    std::shared_ptr<const RangeBillListDay> monthList() const { return m_monthList; }
    const QHash<QString, std::shared_ptr<BillGroupDay>>& dayMap() const { return m_dayMap; }
    std::shared_ptr<BillGroupDay> groupOf(const QDate& date) const;
    const QList<Bill>& dayBills() const { return m_dayBills; }
    bool isTodaySelected() const;
    CalendarHubPresenterImpl& presenter() { return m_presenter; }

    /// The start-up delay passed: the month of the selected date loads.
    void setLoaded();
    /// Loads the month of the selected date.
    void autoRefresh();
    /// A tap on a day; false when it is the selected day.
    bool tapDay(const QDate& day);
    /// The grid moved to another month; `focused` is its selected day.
    void pageChanged(const QDate& focused);
    /// The month chooser reported; false when it is the shown month.
    bool chooseMonth(const DateFilter& month);
    /// Selects now and loads today's bills.
    void backToToday();
    /// Stores the first weekday (1, 6 or 7; others mean Monday), tells the
    /// server without waiting and makes the weekly card reload.
    void setStartOfWeek(int day);
    void hideSlideGuide();

    void onGetData(int year, int month, std::shared_ptr<RangeBillListDay> list,
                   std::optional<QList<Bill>> dayBills) override;
    void onGetBillsOfDay(int year, int month, int day, QList<Bill> dayBills) override;

Q_SIGNALS:
    /// Something shown changed: the view rebuilds.
    void changed();

private:
    /// The calendar day of `day` at the current time of day.
    static QDateTime changeDate(const QDate& day);
    void refreshStartOfWeek();
    void processBillList(const QList<Bill>& bills);
    void resetMonth();

    CalendarHubPresenterImpl m_presenter;
    QDateTime m_selected;
    /// The 1st of the month last asked of the presenter.
    QDate m_requestedMonth;
    bool m_loaded = false;
    bool m_guideSeen = false;
    int m_weekStart = 1;
    std::shared_ptr<RangeBillListDay> m_monthList;
    QHash<QString, std::shared_ptr<BillGroupDay>> m_dayMap;
    QList<Bill> m_dayBills;
};

} // namespace zv
