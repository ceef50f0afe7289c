/*
 * Drives a real DatePickerWidget in a shown window with simulated clicks and keys, and checks its
 * value, mode, texts and callbacks. Sheet builds the window, finds the picker's parts by object
 * name and records what is confirmed or cancelled. The time comes from one shared fake clock, put
 * back to the same moment before every test, so a test that needs another "now" sets it before it
 * makes its Sheet. Texts, the time zone and the first day of the week are also set outside the
 * picker, and a test that changes one does so only for its own run.
 */
#include "core/user_api_configs.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/test_main.h"
#include "support/theme_change_pictures.h"
#include "support/zone_guard.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/picker/custom_time_picker.h"
#include "ui/kit/picker/date_picker_widget.h"
#include "ui/kit/picker/number_wheel.h"
#include "ui/kit/picker/picker_calendar.h"
#include "ui/kit/picker/quick_date_chip.h"
#include "ui/kit/show_sheet.h"

#include <QCalendarWidget>
#include <QJsonValue>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace zv;
using namespace zv::test;

namespace {

/// A date picker in a window of the given width, shown and active, with
/// what it handed over.
struct Sheet
{
    // The callbacks capture this, so a Sheet has to stay where it was made. They only record and
    // close nothing, which lets one Sheet be confirmed several times. The default width of 420 is
    // above the limit for short chip texts, see smallPhoneUsesShortChipTexts().
    explicit Sheet(DatePickerParams params, int width = 420)
    {
        auto* column = new QVBoxLayout(&window);
        // Without margins the picker gets the full window width, so the widths given in the tests
        // are the picker's own.
        column->setContentsMargins(0, 0, 0, 0);
        picker = new DatePickerWidget(
            params, [this](const QDateTime& v) { confirmed << v; }, [this] { ++cancels; }, &window);
        column->addWidget(picker);
        window.resize(width, 600);
        window.show();
        // Keyboard focus takes effect only in an active window, and many tests send keys to the
        // focus widget.
        QApplication::setActiveWindow(&window);
    }

    // Gives null for a name that is not there. chips() relies on that; click() needs a name that
    // exists.
    QAbstractButton* button(const QString& name) const { return picker->findChild<QAbstractButton*>(name); }
    bool selected(const QString& name) const { return picker->findChild<QuickDateChip*>(name)->isSelected(); }
    QString title() const { return picker->findChild<QLabel*>(QStringLiteral("datePickerTitle"))->text(); }
    // The texts of the chips on view, in a fixed order with the mode chip last. A chip that does
    // not exist and one that is hidden are both left out, so the list can stand for what the user
    // sees.
    QStringList chips() const
    {
        QStringList shown;
        for (const QString& name : {QStringLiteral("quickDay0"), QStringLiteral("quickDay1"),
                                    QStringLiteral("quickDay2"), QStringLiteral("modeChip")}) {
            QAbstractButton* chip = button(name);
            if (chip && chip->isVisible())
                shown << chip->text();
        }
        return shown;
    }
    void click(const QString& name) const { QTest::mouseClick(button(name), Qt::LeftButton); }

    /// Clicks the day of the month the calendar shows.
    void clickDay(int day) const
    {
        auto* view = picker->calendar()->findChild<QTableView*>();
        QAbstractItemModel* model = view->model();
        bool inMonth = false;
        // Row 0 of the calendar's model holds the day names.
        for (int row = 1; row < model->rowCount(); ++row) {
            // Column 0 is read as a day, which needs a calendar without week numbers.
            for (int col = 0; col < model->columnCount(); ++col) {
                const int shown = model->index(row, col).data().toInt();
                // The month starts at the first 1; days before it belong to
                // the month before.
                inMonth = inMonth || shown == 1;
                // For day 28 in March the 28 of February comes earlier on the page and is passed
                // over, as no 1 has been seen yet. The flag stays set after the month's end, but
                // the month's own days come before those of the next.
                if (inMonth && shown == day) {
                    // An item view takes its mouse events on the viewport, so the click goes there
                    // and not to the view.
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                      view->visualRect(model->index(row, col)).center());
                    // Stops at once, because the click may already have switched the picker to the
                    // wheels.
                    return;
                }
            }
        }
        // This ends only the helper: the failure is recorded, but the calling test goes on. The
        // same holds for the checks in pickYear().
        QFAIL("day not on the page");
    }

    /// Opens the calendar's year field, types the year and closes the field
    /// with the key.
    void pickYear(const QString& year, Qt::Key close = Qt::Key_Return) const
    {
        QCalendarWidget* calendar = picker->calendar();
        // Qt itself gives the calendar's inner widgets these object names.
        QTest::mouseClick(calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton")),
                          Qt::LeftButton);
        auto* edit = calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
        QVERIFY(edit->isVisible());
        // The typed year replaces the one shown. With an empty year nothing is typed and the field
        // keeps its value.
        edit->selectAll();
        QTest::keyClicks(edit, year);
        QTest::keyClick(edit, close);
        QVERIFY(!edit->isVisible());
    }

    // Parent of the picker, which therefore lives exactly as long as the window.
    QWidget window;
    DatePickerWidget* picker = nullptr;
    // Values in the order they were confirmed. Comparing the whole list also checks that there was
    // no extra call.
    QList<QDateTime> confirmed;
    int cancels = 0;
};

} // namespace

class TestDatePickerWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }
    // Runs before each test and each data row. The seconds are not zero, so the tests can tell a
    // time that was kept whole from one cut to the minute.
    void init() { m_clock.setNow(localDateTime(2024, 3, 5, 14, 20, 33)); }

    void opensOnNowWithTheDefaultBounds();
    void startBeforeTheMinimumOpensOnTheMinimum();
    void startAfterTheMaximumIsLeftAlone();
    void calendarDayGoesOnToTheWheels();
    void calendarDayConfirmsWithoutTime();
    void quickChipConfirmsWithoutTime();
    void quickChipInTimeModeReturnsToTheCalendar();
    void quickChipsFollowTheMinimum_data();
    void quickChipsFollowTheMinimum();
    void todayIsOfferedPastTheMaximum();
    void choiceBeforeTheMinimumBecomesTheMinimum();
    void modeChipSwitchesAndWheelsStartAfresh();
    void enterInTheWheelsConfirms();
    void enterInTheCalendarChoosesTheHighlightedDay();
    void calendarYearFieldPicksTheSameDay();
    void calendarYearStopsAtTheLastDay();
    void givenTitleStaysInBothModes();
    void cancelCallsOnCancel();
    void chipsMarkTheDayOfTheValue();
    void smallPhoneUsesShortChipTexts();
    void chipsFitANarrowWindow();
    void yesterdayIsACalendarDayAcrossAClockChange();
    void withoutQuickDatesThereIsNoRow();
    void callerClosesItsSheetFromTheKeys();
    void weeksStartOnTheUsersFirstDay_data();
    void weeksStartOnTheUsersFirstDay();
    void calendarFollowsAThemeChange();

private:
    // Shared by all tests; a time set within a test holds until the next init().
    FakeClock m_clock;
};

void TestDatePickerWidget::opensOnNowWithTheDefaultBounds()
{
    // Without an initDate the picker opens on the clock's time, seconds included.
    Sheet s({.withTime = false});
    QCOMPARE(s.picker->currentValue(), localDateTime(2024, 3, 5, 14, 20, 33));
    QCOMPARE(s.picker->mode(), DatePickerState::Mode::Date);
    QCalendarWidget* calendar = s.picker->calendar();
    QCOMPARE(calendar->minimumDate(), QDate(1990, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate(2029, 12, 31));
    QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 5));
    QCOMPARE(s.title(), QStringLiteral("Select Date"));
    // The mode chip is missing because there is no time to choose.
    QCOMPARE(s.chips(),
             (QStringList{QStringLiteral("Today"), QStringLiteral("-1Day"), QStringLiteral("-2Days")}));
    QVERIFY(calendar->isVisible());
    // The keys go to the calendar, not to Cancel.
    QTRY_COMPARE(s.window.focusWidget(), calendar->focusProxy());
}

void TestDatePickerWidget::startBeforeTheMinimumOpensOnTheMinimum()
{
    // The start is two days too early and is raised to the minimum itself, with its time of
    // 18:45:10, not just to its day. The mode chip leaves out the seconds.
    Sheet s({.initDate = localDateTime(2024, 3, 1, 8, 0),
             .withTime = true,
             .minDate = localDateTime(2024, 3, 3, 18, 45, 10)});
    QCOMPARE(s.picker->currentValue(), localDateTime(2024, 3, 3, 18, 45, 10));
    QCOMPARE(s.picker->calendar()->selectedDate(), QDate(2024, 3, 3));
    QCOMPARE(s.picker->calendar()->minimumDate(), QDate(2024, 3, 3));
    QCOMPARE(s.button(QStringLiteral("modeChip"))->text(), QStringLiteral("Time 18:45"));
}

void TestDatePickerWidget::startAfterTheMaximumIsLeftAlone()
{
    // Unlike the minimum, the maximum does not move the start value. It limits the calendar to 30
    // April, while the value stays on 1 June and is confirmed as it is.
    Sheet s({.initDate = localDateTime(2024, 6, 1, 8, 0), .maxDate = localDateTime(2024, 4, 30, 0, 0)});
    QCOMPARE(s.picker->currentValue(), localDateTime(2024, 6, 1, 8, 0));
    QCOMPARE(s.picker->calendar()->maximumDate(), QDate(2024, 4, 30));
    s.click(QStringLiteral("datePickerConfirm"));
    QCOMPARE(s.confirmed, QList<QDateTime>{localDateTime(2024, 6, 1, 8, 0)});
}

void TestDatePickerWidget::calendarDayGoesOnToTheWheels()
{
    Sheet s({.initDate = localDateTime(2024, 3, 5, 14, 20, 33), .withTime = true});
    // Only the day changes: 5 March 14:20:33 becomes 7 March 14:20:33. With a time to choose, the
    // click leads on to the wheels and confirms nothing yet.
    s.clickDay(7);
    QCOMPARE(s.picker->mode(), DatePickerState::Mode::Time);
    QCOMPARE(s.picker->currentValue(), localDateTime(2024, 3, 7, 14, 20, 33));
    QCOMPARE(s.title(), QStringLiteral("Select Time"));
    QVERIFY(s.picker->timePicker()->isVisible());
    QCOMPARE(s.button(QStringLiteral("modeChip"))->text(), QStringLiteral("Date 2024-03-07"));
    QVERIFY(s.confirmed.isEmpty());

    // The hour wheel has the keys: one hour on.
    auto* hour = s.picker->timePicker()->findChild<NumberWheel*>(QStringLiteral("hourWheel"));
    QCOMPARE(s.window.focusWidget(), hour);
    // Turning a wheel also sets the seconds to zero, so 14:20:33 becomes 15:20:00.
    QTest::keyClick(hour, Qt::Key_Down);
    QCOMPARE(s.picker->currentValue(), localDateTime(2024, 3, 7, 15, 20, 0));

    s.click(QStringLiteral("datePickerConfirm"));
    QCOMPARE(s.confirmed, QList<QDateTime>{localDateTime(2024, 3, 7, 15, 20, 0)});
}

void TestDatePickerWidget::calendarDayConfirmsWithoutTime()
{
    m_clock.setNow(localDateTime(2024, 3, 5, 9, 41, 12));
    Sheet s({.withTime = false});
    QCOMPARE(s.chips().size(), 3);
    // With no time to choose, a click on a day is the whole choice. It is handed over at once with
    // the seconds kept, and the picker stays on the calendar.
    s.clickDay(7);
    QCOMPARE(s.confirmed, QList<QDateTime>{localDateTime(2024, 3, 7, 9, 41, 12)});
    QCOMPARE(s.picker->mode(), DatePickerState::Mode::Date);
}

void TestDatePickerWidget::quickChipConfirmsWithoutTime()
{
    m_clock.setNow(localDateTime(2024, 3, 5, 9, 41, 12));
    Sheet s({.withTime = false});
    // A chip sets the seconds to zero, unlike a click in the calendar: 09:41:12 is confirmed as
    // 09:41:00.
    s.click(QStringLiteral("quickDay0"));
    QCOMPARE(s.confirmed, QList<QDateTime>{localDateTime(2024, 3, 5, 9, 41, 0)});
    s.click(QStringLiteral("quickDay2"));
    QCOMPARE(s.confirmed.last(), localDateTime(2024, 3, 3, 9, 41, 0));
}

void TestDatePickerWidget::quickChipInTimeModeReturnsToTheCalendar()
{
    Sheet s({.initDate = localDateTime(2024, 2, 20, 7, 5, 9), .withTime = true});
    s.click(QStringLiteral("modeChip"));
    QCOMPARE(s.picker->mode(), DatePickerState::Mode::Time);
    // The chip takes its day from the clock and its time from the value: a day before 5 March is 4
    // March, and 07:05:09 gives 07:05:00. With a time to choose, it goes back to the calendar
    // instead of confirming.
    s.click(QStringLiteral("quickDay1"));
    QCOMPARE(s.picker->mode(), DatePickerState::Mode::Date);
    QCOMPARE(s.picker->currentValue(), localDateTime(2024, 3, 4, 7, 5, 0));
    QCOMPARE(s.picker->calendar()->selectedDate(), QDate(2024, 3, 4));
    QVERIFY(s.picker->calendar()->isVisible());
    QVERIFY(s.confirmed.isEmpty());
}

void TestDatePickerWidget::quickChipsFollowTheMinimum_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("minDate");
    QTest::addColumn<int>("chips");
    // The rows fit one rule: an earlier day is offered only if now, moved back by that many days,
    // is later than the minimum. At 09:41 yesterday is 4 March 09:41, after a minimum of 4 March
    // 00:00, so two chips show. At midnight it equals that minimum and is dropped. Today stays
    // even when the minimum lies in the future.
    QTest::newRow("minimum today 00:00")
        << localDateTime(2024, 3, 5, 9, 41) << localDateTime(2024, 3, 5, 0, 0) << 1;
    QTest::newRow("minimum yesterday 00:00")
        << localDateTime(2024, 3, 5, 9, 41) << localDateTime(2024, 3, 4, 0, 0) << 2;
    QTest::newRow("minimum yesterday 00:00, at midnight")
        << localDateTime(2024, 3, 5, 0, 0) << localDateTime(2024, 3, 4, 0, 0) << 1;
    QTest::newRow("minimum the day before 00:00")
        << localDateTime(2024, 3, 5, 9, 41) << localDateTime(2024, 3, 3, 0, 0) << 3;
    QTest::newRow("minimum in the future")
        << localDateTime(2024, 3, 5, 9, 41) << localDateTime(2024, 4, 1, 0, 0) << 1;
}

void TestDatePickerWidget::quickChipsFollowTheMinimum()
{
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, minDate);
    QFETCH(int, chips);
    m_clock.setNow(now);
    Sheet s({.withTime = false, .minDate = minDate});
    const QStringList all{QStringLiteral("Today"), QStringLiteral("-1Day"), QStringLiteral("-2Days")};
    // Chips drop out from the oldest day, so the ones left are the first of the full list.
    QCOMPARE(s.chips(), all.mid(0, chips));
}

void TestDatePickerWidget::todayIsOfferedPastTheMaximum()
{
    m_clock.setNow(localDateTime(2024, 3, 5, 9, 41, 12));
    Sheet s({.initDate = localDateTime(2023, 6, 1, 12, 30), .maxDate = localDateTime(2023, 12, 31, 0, 0)});
    QVERIFY(s.chips().contains(QStringLiteral("Today")));
    // The maximum does not hold back the chip: the day is the clock's 5 March 2024, past the end
    // of 2023, and the time is the 12:30 of the start value.
    s.click(QStringLiteral("quickDay0"));
    QCOMPARE(s.confirmed, QList<QDateTime>{localDateTime(2024, 3, 5, 12, 30)});
}

void TestDatePickerWidget::choiceBeforeTheMinimumBecomesTheMinimum()
{
    // The minimum's day, earlier in the day than the minimum.
    Sheet s({.initDate = localDateTime(2024, 3, 6, 8, 0), .minDate = localDateTime(2024, 3, 3, 18, 45, 10)});
    // The click gives 3 March 08:00, a day the calendar allows but a time before 18:45:10, so the
    // value is raised to the minimum.
    s.clickDay(3);
    QCOMPARE(s.confirmed, QList<QDateTime>{localDateTime(2024, 3, 3, 18, 45, 10)});
    // A chip two days back at 08:00 is before it too.
    m_clock.setNow(localDateTime(2024, 3, 5, 20, 0));
    // The clock stands at 20:00 so that the chip is offered at all: two days back is then 3 March
    // 20:00, later than the minimum. At the usual 14:20:33 it would be earlier.
    Sheet t({.initDate = localDateTime(2024, 3, 6, 8, 0), .minDate = localDateTime(2024, 3, 3, 18, 45, 10)});
    QVERIFY(t.button(QStringLiteral("quickDay2"))->isVisible());
    t.click(QStringLiteral("quickDay2"));
    QCOMPARE(t.confirmed, QList<QDateTime>{localDateTime(2024, 3, 3, 18, 45, 10)});
}

void TestDatePickerWidget::modeChipSwitchesAndWheelsStartAfresh()
{
    Sheet s({.initDate = localDateTime(2024, 3, 5, 14, 20, 33), .withTime = true});
    QCOMPARE(s.button(QStringLiteral("modeChip"))->text(), QStringLiteral("Time 14:20"));
    s.click(QStringLiteral("modeChip"));
    // A guarded pointer, so the test can see when the picker deletes these wheels.
    QPointer<CustomTimePicker> first = s.picker->timePicker();
    QCOMPARE(first->time(), localDateTime(2024, 3, 5, 14, 20, 33));
    // The hour wheel has the keys as the wheels open: one hour back, and the seconds go to zero.
    QTest::keyClick(s.window.focusWidget(), Qt::Key_Up);
    QCOMPARE(s.picker->currentValue(), localDateTime(2024, 3, 5, 13, 20, 0));
    s.click(QStringLiteral("modeChip"));
    QCOMPARE(s.picker->mode(), DatePickerState::Mode::Date);
    QCOMPARE(s.button(QStringLiteral("modeChip"))->text(), QStringLiteral("Time 13:20"));
    s.click(QStringLiteral("modeChip"));
    // Each change to the time mode makes new wheels, which start from the current value, here the
    // 13:20 set on the first ones.
    QVERIFY(s.picker->timePicker() != first);
    QCOMPARE(s.picker->timePicker()->time(), localDateTime(2024, 3, 5, 13, 20, 0));
    // The old wheels may go only on a later turn of the event loop, hence the wait.
    QTRY_VERIFY(first.isNull());
    QVERIFY(s.confirmed.isEmpty());
}

void TestDatePickerWidget::enterInTheWheelsConfirms()
{
    Sheet s({.initDate = localDateTime(2024, 3, 5, 23, 15, 33), .withTime = true});
    s.click(QStringLiteral("modeChip"));
    QWidget* hour = s.window.focusWidget();
    // Across midnight the sheet keeps its own day.
    QTest::keyClick(hour, Qt::Key_Down);
    // The hour wraps from 23 to 0 without carrying into the date, so the day is still 5 March.
    QCOMPARE(s.picker->currentValue(), localDateTime(2024, 3, 5, 0, 15, 0));
    QTest::keyClick(hour, Qt::Key_Return);
    QCOMPARE(s.confirmed, QList<QDateTime>{localDateTime(2024, 3, 5, 0, 15, 0)});
}

void TestDatePickerWidget::enterInTheCalendarChoosesTheHighlightedDay()
{
    Sheet s({.initDate = localDateTime(2024, 3, 5, 9, 41, 12)});
    QWidget* view = s.picker->calendar()->focusProxy();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    // Return alone makes the choice. The arrow before it only moves the highlight from 5 to 6
    // March, as the single confirmed value shows.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(s.confirmed, QList<QDateTime>{localDateTime(2024, 3, 6, 9, 41, 12)});
}

void TestDatePickerWidget::calendarYearFieldPicksTheSameDay()
{
    Sheet s({.initDate = localDateTime(2024, 2, 29, 9, 41, 12)});
    // 29 February does not exist in 2023, so the day becomes the 28th. Closing the field on a new
    // year counts as choosing a day, and without a time that confirms.
    s.pickYear(QStringLiteral("2023"));
    QCOMPARE(s.confirmed, QList<QDateTime>{localDateTime(2023, 2, 28, 9, 41, 12)});

    // Leaving the field on the year it showed chooses nothing.
    QCalendarWidget* calendar = s.picker->calendar();
    // Nothing is typed, so the field closes on 2023, the year chosen before.
    s.pickYear(QString(), Qt::Key_Escape);
    QCOMPARE(s.confirmed.size(), 1);
    // Nor does turning the page with the arrows.
    QTest::mouseClick(calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")),
                      Qt::LeftButton);
    QCOMPARE(s.confirmed.size(), 1);
}

void TestDatePickerWidget::calendarYearStopsAtTheLastDay()
{
    Sheet s({.initDate = localDateTime(2023, 6, 15, 7, 30, 5),
             .withTime = true,
             .maxDate = localDateTime(2024, 4, 30, 0, 0)});
    // The same day in 2024 would be 15 June, past the maximum, so 30 April is taken. Only the day
    // is limited: the time stays 07:30:05, although the maximum is given as 00:00.
    s.pickYear(QStringLiteral("2024"));
    QCOMPARE(s.picker->mode(), DatePickerState::Mode::Time);
    QCOMPARE(s.picker->currentValue(), localDateTime(2024, 4, 30, 7, 30, 5));
}

void TestDatePickerWidget::givenTitleStaysInBothModes()
{
    // A title from the caller replaces both standard titles. Its tags have to appear as typed, so
    // the label must not read them as rich text.
    Sheet s({.withTime = true, .title = QStringLiteral("Repayment <b>date</b>")});
    QCOMPARE(s.title(), QStringLiteral("Repayment <b>date</b>"));
    QCOMPARE(s.picker->findChild<QLabel*>(QStringLiteral("datePickerTitle"))->textFormat(), Qt::PlainText);
    s.click(QStringLiteral("modeChip"));
    QCOMPARE(s.title(), QStringLiteral("Repayment <b>date</b>"));
}

void TestDatePickerWidget::cancelCallsOnCancel()
{
    Sheet s({.withTime = true});
    s.click(QStringLiteral("datePickerCancel"));
    QCOMPARE(s.cancels, 1);
    QVERIFY(s.confirmed.isEmpty());
}

void TestDatePickerWidget::chipsMarkTheDayOfTheValue()
{
    // The marks follow the value's day counted from the clock: 4 March is yesterday, and after the
    // click on the 5th it is today. The mode chip is not marked, even with the wheels open.
    Sheet s({.initDate = localDateTime(2024, 3, 4, 22, 0), .withTime = true});
    QCOMPARE(s.selected(QStringLiteral("quickDay0")), false);
    QCOMPARE(s.selected(QStringLiteral("quickDay1")), true);
    s.clickDay(5);
    QCOMPARE(s.selected(QStringLiteral("quickDay0")), true);
    QCOMPARE(s.selected(QStringLiteral("quickDay1")), false);
    QCOMPARE(s.selected(QStringLiteral("modeChip")), false);
}

void TestDatePickerWidget::smallPhoneUsesShortChipTexts()
{
    // The texts are loaded for the whole program. The lists are compared only after English is
    // back, since a failed comparison leaves the function at once and would leave Chinese to the
    // tests that follow.
    S::load(AppLocale(QStringLiteral("zh")));
    QStringList narrow;
    QStringList wide;
    {
        // 375 is the widest window with the short texts; one pixel more brings the full ones, and
        // the chips change as the window is resized.
        Sheet s({.withTime = false}, 375);
        narrow = s.chips();
        s.window.resize(376, 600);
        QTRY_COMPARE(s.window.width(), 376);
        wide = s.chips();
    }
    S::load(AppLocale(QStringLiteral("en")));
    QCOMPARE(narrow, (QStringList{QStringLiteral("今"), QStringLiteral("昨"), QStringLiteral("前")}));
    QCOMPARE(wide, (QStringList{QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("前天")}));
}

void TestDatePickerWidget::chipsFitANarrowWindow()
{
    // The longest row (English, in time mode with the date on the mode chip)
    // in the narrowest main window.
    Sheet s({.initDate = localDateTime(2024, 12, 28, 8, 5), .withTime = true}, 400);
    s.click(QStringLiteral("modeChip"));
    QCOMPARE(s.chips().size(), 4);
    const auto chips = s.picker->findChildren<QuickDateChip*>();
    // A chip fits if it lies wholly inside the picker and is no narrower than its own minimum. The
    // second part is needed because a squeezed chip could be inside and still be too small.
    auto fits = [&s](const QuickDateChip* chip) {
        const QRect inPicker(chip->mapTo(s.picker, QPoint(0, 0)), chip->size());
        return s.picker->rect().contains(inPicker) && chip->width() >= chip->minimumSizeHint().width();
    };
    // The new chip text is laid out on the next turn of the event loop.
    QTRY_VERIFY(std::all_of(chips.begin(), chips.end(), fits));
    // A layout does not let its window get smaller than its contents need. This makes sure the
    // check above did not pass in a window forced wider than 400.
    QVERIFY(s.picker->minimumSizeHint().width() <= 400);
}

void TestDatePickerWidget::yesterdayIsACalendarDayAcrossAClockChange()
{
    // 29 October 2023 in Berlin has 25 hours: 24 hours before 23:30 is
    // still the same day.
    ZoneGuard zone("Europe/Berlin");
    // Set after the zone, so that the clock's 23:30 is meant as Berlin time.
    m_clock.setNow(localDateTime(2023, 10, 29, 23, 30));
    Sheet s({.withTime = false});
    s.click(QStringLiteral("quickDay1"));
    // Going back 24 hours would give 00:30 on the 29th. The chip has to go back one calendar day
    // and keep the time of day, which here is 25 hours earlier.
    QCOMPARE(s.confirmed, QList<QDateTime>{localDateTime(2023, 10, 28, 23, 30)});
}

void TestDatePickerWidget::withoutQuickDatesThereIsNoRow()
{
    Sheet s({.withTime = true, .showQuickDates = false});
    // The mode chip belongs to the same row and goes with it, even though there is a time to
    // choose. A click on a day is then still a way to the wheels.
    QVERIFY(s.chips().isEmpty());
    s.clickDay(7);
    QCOMPARE(s.picker->mode(), DatePickerState::Mode::Time);
}

void TestDatePickerWidget::callerClosesItsSheetFromTheKeys()
{
    QWidget window;
    window.resize(420, 800);
    window.show();
    QApplication::setActiveWindow(&window);
    QList<QDateTime> confirmed;
    QPointer<DatePickerWidget> picker;
    // Here the caller closes the sheet itself from both callbacks. They capture the context by
    // value, as it is a parameter of the function that builds the sheet and is gone when the keys
    // arrive.
    QPointer<ModalOverlay> sheet = openSheet(&window, [&](QWidget* context) {
        picker = new DatePickerWidget(
            {.initDate = localDateTime(2024, 3, 5, 14, 20, 33), .withTime = true},
            [&confirmed, context](const QDateTime& v) {
                confirmed << v;
                closeSheet(context);
            },
            [context] { closeSheet(context); });
        return picker.data();
    });
    QVERIFY(sheet);
    // The sheet takes the keys as it opens and hands them to the calendar.
    QTRY_COMPARE(window.focusWidget(), picker->calendar()->focusProxy());
    QTest::keyClick(window.focusWidget(), Qt::Key_Right);
    QTest::keyClick(window.focusWidget(), Qt::Key_Return);
    QCOMPARE(picker->mode(), DatePickerState::Mode::Time);
    auto* hour = picker->timePicker()->findChild<NumberWheel*>(QStringLiteral("hourWheel"));
    QCOMPARE(window.focusWidget(), hour);
    // The focus widget is asked for again at each digit, so the keys follow when the focus moves
    // on. The four digits give 09:30, with the seconds at zero.
    for (QChar digit : QStringLiteral("0930"))
        QTest::keyClick(window.focusWidget(), digit.toLatin1());
    // The Enter of the number pad, which must confirm just as Return does.
    QTest::keyClick(window.focusWidget(), Qt::Key_Enter);
    QCOMPARE(confirmed, QList<QDateTime>{localDateTime(2024, 3, 6, 9, 30)});
    // The sheet may go only after a turn of the event loop. The picker is part of it, so once the
    // sheet is gone the picker needs no wait of its own.
    QTRY_VERIFY(sheet.isNull());
    QVERIFY(picker.isNull());
}

void TestDatePickerWidget::weeksStartOnTheUsersFirstDay_data()
{
    QTest::addColumn<QJsonValue>("weekstart");
    QTest::addColumn<int>("firstDay");
    // Whatever the locale's first day is, the user's setting decides.
    QTest::newRow("not set: Monday") << QJsonValue() << int(Qt::Monday);
    QTest::newRow("Monday") << QJsonValue(QStringLiteral("mon")) << int(Qt::Monday);
    QTest::newRow("Saturday") << QJsonValue(QStringLiteral("sat")) << int(Qt::Saturday);
    QTest::newRow("Sunday") << QJsonValue(QStringLiteral("sun")) << int(Qt::Sunday);
}

void TestDatePickerWidget::weeksStartOnTheUsersFirstDay()
{
    QFETCH(QJsonValue, weekstart);
    QFETCH(int, firstDay);
    // Saved before the Sheet is made, so that the calendar is built with this setting.
    UserApiConfigs::_save(QStringLiteral("weekstart"), weekstart);
    Sheet s({.initDate = localDateTime(2024, 3, 5, 14, 20, 33)});
    QCalendarWidget* calendar = s.picker->calendar();
    QCOMPARE(int(calendar->firstDayOfWeek()), firstDay);
    // The first column of the page shows that weekday.
    auto* view = calendar->findChild<QTableView*>();
    QAbstractItemModel* model = view->model();
    const int firstShown = model->index(1, 0).data().toInt();
    // A number above 7 in the first cell belongs to the end of February, a smaller one to March
    // itself. 1 March 2024 is a Friday, so the page starts on 26 February for Monday, on the 24th
    // for Saturday and on the 25th for Sunday.
    const QDate firstDate = firstShown > 7 ? QDate(2024, 2, firstShown) : QDate(2024, 3, firstShown);
    QCOMPARE(firstDate.dayOfWeek(), firstDay);
    // Back to the value the first row uses for "not set", so later tests do not get this row's
    // day.
    UserApiConfigs::_save(QStringLiteral("weekstart"), QJsonValue());
}

/// Made in the light theme and shown while the dark one is applied, the
/// calendar looks as one made dark: the day names and the month header too.
void TestDatePickerWidget::calendarFollowsAThemeChange()
{
    const ThemeChangePictures pictures = pictureThemeChange(
        [] {
            auto* calendar = new PickerCalendar;
            // A fixed day gives all the pictures the same page and the same selection, so only the
            // theme can make them differ.
            calendar->setSelectedDate(QDate(2024, 3, 12));
            return calendar;
        },
        QSize(360, 320));
    // Two null pictures would be equal, so the last comparison means something only if both were
    // really taken.
    QVERIFY(!pictures.light.isNull() && !pictures.dark.isNull());
    // If the two themes looked alike, a calendar that ignored the change would pass as well.
    QVERIFY(pictures.light != pictures.dark);
    QCOMPARE(pictures.changed, pictures.dark);
}

ZV_TEST_MAIN(TestDatePickerWidget)
#include "tst_date_picker_widget.moc"
