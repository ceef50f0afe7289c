#pragma once

#include "ui/kit/base_page.h"

#include <QPointer>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace zv {

class CalendarHubState;
class CalendarMonthGrid;
class FabButton;
class LazyLoadEmptyPage;
class ZVAppBar;

/// The calendar view: a natural month as a grid of days with each day's
/// spending and income, the month's totals, the selected day's bills and a
/// button that adds a bill on the selected date. A thin view over
/// `CalendarHubState`; the grid and the list are built 250 ms after the page
/// opens, so the opening animation runs on a light page.
class CalendarHubPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarHubPage)

public:
    static constexpr const char* kPageName = "CalendarHubPage";
    static constexpr int kLazyStartMs = 250;
    /// The start-up delay of pages made from now on (kLazyStartMs unless
    /// set); a benchmark sets 0 to time the page without its fixed pause.
    static void setStartDelayMs(int ms);
    static int startDelayMs();
    static constexpr int kTodayFadeMs = 250;

    /// Year and month of 0 or less: today's month.
    CalendarHubPage(Key key, int year, int month, QWidget* parent = nullptr);
    ~CalendarHubPage() override;

    /// Registers the page under its name and as the link router's calendar.
    static void registerPages();

    CalendarHubState& state() const { return *m_state; }
    /// Null until the start-up delay has passed.
    CalendarMonthGrid* grid() const { return m_grid; }
    LazyLoadEmptyPage* lazyPage() const { return m_lazy; }
    ZVAppBar* appBar() const { return m_appBar; }
    QAbstractButton* todayAction() const { return m_today; }
    QAbstractButton* weekStartAction() const { return m_weekStart; }
    QAbstractButton* titleButton() const { return m_titleButton; }
    QLabel* titleLabel() const { return m_title; }
    QWidget* guide() const { return m_guide; }
    FabButton* fab() const { return m_fab; }
    /// The month's income, spending and balance texts.
    QStringList summaryTexts() const;
    /// The day header and bill rows below the summary (none without bills).
    QList<QWidget*> dayRows() const;
    /// The opacity of the back-to-today action (it fades while today is selected).
    double todayOpacity() const;

    void showWeekStartPicker();
    void showMonthChooser();

    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    EventHandlers initEventBus() override;
    void initState() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildBody();
    QWidget* buildGridCard();
    QWidget* buildSummary();
    void rebuild();
    void rebuildDayRows();
    void layoutGrid();
    void placeFab();
    void fadeToday();

    CalendarHubState* m_state = nullptr;
    QVBoxLayout* m_root = nullptr;
    LazyLoadEmptyPage* m_lazy = nullptr;
    QWidget* m_body = nullptr;
    ZVAppBar* m_appBar = nullptr;
    QAbstractButton* m_today = nullptr;
    QAbstractButton* m_weekStart = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    QAbstractButton* m_titleButton = nullptr;
    QLabel* m_title = nullptr;
    CalendarMonthGrid* m_grid = nullptr;
    QWidget* m_guide = nullptr;
    QList<QLabel*> m_summary;
    QWidget* m_dayBox = nullptr;
    QVBoxLayout* m_dayLayout = nullptr;
    QList<QWidget*> m_dayRows;
    FabButton* m_fab = nullptr;
    bool m_todayShown = true;
};

} // namespace zv
