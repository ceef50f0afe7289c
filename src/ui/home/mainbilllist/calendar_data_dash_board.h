#pragma once

#include <QMap>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QAbstractButton;

namespace zv {

class BillGroupDay;
class CalendarDayGrid;
class HomePageDataList;

/// The month calendar card of the desktop bill list: arrows and the month
/// chooser, the weekday labels Monday first, and one cell per day of the
/// home month with that day's spending and income. A click on a day
/// selects it (or clears it when it is the selected one) and reports it; a
/// double click does the same toggle and reports it as a double click.
/// Months follow the calendar, whatever month start the book has.
class CalendarDataDashBoard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarDataDashBoard)

public:
    using DayCallback = std::function<void(int year, int month, int day)>;
    using DayMap = QMap<int, std::shared_ptr<BillGroupDay>>;

    CalendarDataDashBoard(DayCallback onDayClick, DayCallback onDayDoubleClick, QWidget* parent = nullptr);
    ~CalendarDataDashBoard() override;

    /// The width over the height of a cell in a window of the given width.
    static double cellAspectRatio(int windowWidth);
    /// Empty cells before day 1 when weeks start on Monday.
    static int leadingBlanks(int year, int month);
    /// The day groups of the month by day of the month: the home list's
    /// bills, or for a book with its own month start the calendar month
    /// read from the database.
    static DayMap loadMonth(int year, int month, const HomePageDataList* homeData);

    int selectedDay() const { return m_selectedDay; }
    int year() const { return m_year; }
    int month() const { return m_month; }
    const DayMap& days() const { return m_days; }
    CalendarDayGrid* grid() const { return m_grid; }
    QAbstractButton* previousButton() const { return m_previous; }
    QAbstractButton* nextButton() const { return m_next; }
    QWidget* monthChooser() const { return m_chooser; }

    /// A click and a double click on a day.
    void clickDay(int day);
    void doubleClickDay(int day);
    /// Sets the home month (the arrows and the chooser).
    static void changeMonth(int year, int month);

private:
    void reload();
    void buildHeader();
    void toggle(int day);

    DayCallback m_onDayClick;
    DayCallback m_onDayDoubleClick;
    int m_selectedDay = 1;
    int m_year = 0;
    int m_month = 0;
    DayMap m_days;
    QWidget* m_header = nullptr;
    QAbstractButton* m_previous = nullptr;
    QAbstractButton* m_next = nullptr;
    QWidget* m_chooser = nullptr;
    CalendarDayGrid* m_grid = nullptr;
};

} // namespace zv
