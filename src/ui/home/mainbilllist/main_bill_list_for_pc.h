#pragma once

#include "model/filter/date_filter.h"

#include <QWidget>
#include <memory>

namespace zv {

class CalendarDataDashBoard;
class HomePageDataList;
class MainBillListEmptyWidget;
class MonthBillListView;

/// The bill column of the desktop home: the month calendar card above the
/// home month's bills grouped by day (or the empty view). It shows the
/// desktop home data, which the desktop frame loads. A click on a calendar
/// day scrolls the list to that day's group; a double click opens the
/// editor for a new spending on that day at the current time of day.
class MainBillListForPC final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainBillListForPC)

public:
    static constexpr int kScrollToTopMs = 1000;
    static constexpr int kScrollToDayMs = 600;

    explicit MainBillListForPC(QWidget* parent = nullptr);
    ~MainBillListForPC() override;

    /// Animates the list back to its first row.
    void scrollToTop();
    /// Animates the list to the day's group; nothing for a day without one.
    /// False when there is no group.
    bool scrollToDay(int year, int month, int day);
    /// Opens the editor for a spending on that day at the current time of day.
    void doubleTapDay(int year, int month, int day);

    CalendarDataDashBoard* calendar() const { return m_calendar; }
    MonthBillListView* listView() const { return m_list; }
    /// The empty view while the month has no rows, else null.
    MainBillListEmptyWidget* emptyView() const { return m_empty; }
    std::shared_ptr<const HomePageDataList> data() const { return m_data; }

private:
    void rebuild();

    std::shared_ptr<const HomePageDataList> m_data;
    CalendarDataDashBoard* m_calendar = nullptr;
    MainBillListEmptyWidget* m_empty = nullptr;
    MonthBillListView* m_list = nullptr;
    DateFilter m_shownPeriod;
};

} // namespace zv
