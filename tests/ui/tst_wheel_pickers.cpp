/*
 * Tests the number wheel on its own, then the date and time pickers built from such wheels, by
 * sending mouse, wheel and key events and reading values back. Lone wheels are watched through
 * valueChanged, pickers through the callbacks handed to their constructors. Where the range of
 * years matters, the clock is pinned before the picker is built. TimeFixture owns a window with
 * one time picker and records its reports; its keys go to whichever wheel holds the focus, so the
 * order of presses matters. The loaded language is shared by the whole run, so a test that changes
 * it has to put English back.
 */
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/test_main.h"
#include "ui/kit/picker/custom_date_picker.h"
#include "ui/kit/picker/custom_time_picker.h"
#include "ui/kit/picker/number_wheel.h"
#include "ui/kit/picker/wheel_labels.h"
#include "ui/theme/theme_helper.h"

#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace zv;
using namespace zv::test;

namespace {

// Sends the event straight to the wheel, so it works on wheels that were never shown. One call is
// one event however many notches it carries, which is why a turn of several notches is expected to
// give a single report.
void turnWheel(NumberWheel* wheel, int notches)
{
    // Positive notches turn towards the user, as a scroll down does.
    const QPointF pos(wheel->width() / 2.0, wheel->height() / 2.0);
    // Qt counts 120 units of angle to a notch, and a scroll down is negative. One notch becomes
    // -120 and moves to the next larger number; -2 notches become +240 and move two numbers back.
    QWheelEvent event(pos, wheel->mapToGlobal(pos), QPoint(), QPoint(0, -notches * 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(wheel, &event);
}

/// A time picker in a window of its own, shown and active, with what it
/// reported.
struct TimeFixture
{
    // The callbacks hold a pointer to this fixture, so it must stay at one address while the
    // picker lives. The window becomes the picker's parent and deletes it.
    explicit TimeFixture(const QDateTime& start)
    {
        auto* column = new QVBoxLayout(&window);
        picker = new CustomTimePicker(
            start, [this](const QDateTime& t) { changes << t; }, [this] { ++submits; }, &window);
        column->addWidget(picker);
        window.show();
        // A widget has the keyboard focus only inside the active window, so the window is
        // activated here instead of waiting for the desktop to do it.
        QApplication::setActiveWindow(&window);
    }

    // The wheels are found by object name. Renaming one in the picker makes this return null, and
    // the tests would then dereference it.
    NumberWheel* hour() const { return picker->findChild<NumberWheel*>(QStringLiteral("hourWheel")); }
    NumberWheel* minute() const { return picker->findChild<NumberWheel*>(QStringLiteral("minuteWheel")); }
    // Asks the window and not the application, so the answer is the focus within this window even
    // if another one is active.
    QWidget* focused() const { return window.focusWidget(); }

    // Looks up the focus again for each key, because a key may move it: in 0 8 3 0 the last two
    // digits have to reach the minute wheel.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(focused(), Qt::Key(key), modifiers);
    }
    void typeDigits(const QString& digits) const
    {
        // Relies on Qt::Key_0 to Qt::Key_9 being consecutive, so the digit 4 becomes Key_0 + 4.
        // The text must hold digits only, as digitValue() is -1 for other characters.
        for (QChar c : digits)
            press(Qt::Key_0 + c.digitValue());
    }

    QWidget window;
    CustomTimePicker* picker = nullptr;
    QList<QDateTime> changes;
    int submits = 0;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the slot it is named after. The class lives in a .cpp file with Q_OBJECT,
// so the .moc file has to be included at the end.
class TestWheelPickers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. Labels come from the loaded language, so it has to be set before
    // a wheel or picker draws any.
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }

    void wheelPadsAndLabelsItsNumbers();
    void wheelLoopsAtBothEnds();
    void wheelDragReportsEachChangeAndSettles();
    void wheelClickOnARowTurnsToIt();
    void wheelRebuildGlidesWithoutReport();
    void wheelJumpStaysWithinTheLap();
    void wheelRangeKeepsTheValueWithin();

    void labelsPerLanguage_data();
    void labelsPerLanguage();

    void dateWheelsClampTheDay_data();
    void dateWheelsClampTheDay();
    void yearWheelRunsFrom1949ToAHundredYearsAhead();
    void dateWheelsTakeNoKeys();

    void timeKeys_data();
    void timeKeys();
    void hourWheelTakesTheFocusFirst();
    void focusHeldElsewhereStaysThere();
    void focusedWheelDrawsItsPatch();
    void tabMovesOnAndClearsTheBuffers();
    void tabThatCannotMoveLeavesTheFocus();
    void arrowsSwitchBetweenTheWheels();
    void enterSubmitsOnce();
    void releasesChangeNothing();
    void keysStopAtThePicker();
    void scrollingAWheelSetsSecondsToZero();
};

// The pad width follows the largest number in the range: with 59 as maximum 7 becomes 07, with 9
// as maximum 3 stays 3. Without a label function the label is the padded text; with one, the
// function is given the padded text and not the bare number.
void TestWheelPickers::wheelPadsAndLabelsItsNumbers()
{
    NumberWheel minutes(0, 59, 7, 120);
    QCOMPARE(minutes.paddedText(7), QStringLiteral("07"));
    QCOMPARE(minutes.label(7), QStringLiteral("07"));
    NumberWheel years(1949, 2124, 2024, 100);
    QCOMPARE(years.paddedText(2024), QStringLiteral("2024"));
    NumberWheel days(1, 9, 3, 100);
    QCOMPARE(days.paddedText(3), QStringLiteral("3"));
    QString seen;
    minutes.setLabelFunction([&seen](const QString& padded) {
        seen = padded;
        return QStringLiteral("<%1>").arg(padded);
    });
    QCOMPARE(minutes.label(5), QStringLiteral("<05>"));
    QCOMPARE(seen, QStringLiteral("05"));
}

void TestWheelPickers::wheelLoopsAtBothEnds()
{
    NumberWheel wheel(1, 12, 12, 100);
    QSignalSpy changes(&wheel, &NumberWheel::valueChanged);
    turnWheel(&wheel, 1);
    QCOMPARE(wheel.value(), 1);
    // From 1, two steps back cross the seam: 1, 12, 11. The wheel reports the end of the turn, 11,
    // and not the 12 it passes, so the two turns make two reports.
    turnWheel(&wheel, -2);
    QCOMPARE(wheel.value(), 11);
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(0).at(0).toInt(), 1);
    QCOMPARE(changes.at(1).at(0).toInt(), 11);

    // Half notches (a fine scroll) add up to one.
    QWheelEvent half(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -60), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    // The first half leaves the value at 11 but must be remembered; the second completes the notch
    // and gives 12. A wheel that rounded each event by itself would never move on a fine scroll.
    QApplication::sendEvent(&wheel, &half);
    QCOMPARE(wheel.value(), 11);
    QApplication::sendEvent(&wheel, &half);
    QCOMPARE(wheel.value(), 12);
}

void TestWheelPickers::wheelDragReportsEachChangeAndSettles()
{
    QWidget window;
    auto* wheel = new NumberWheel(0, 59, 58, 120, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy changes(wheel, &NumberWheel::valueChanged);

    // The press has to lie inside the wheel, and 105 is the height that the click test treats as
    // the middle row.
    const QPoint start(60, 105);
    QTest::mousePress(wheel, Qt::LeftButton, {}, start);
    // Dragging up by three rows and a bit shows larger numbers, across the
    // seam from 59 to 0.
    for (int dy = 10; dy <= 3 * NumberWheel::kItemHeight + 10; dy += 10) {
        // The global position is the same in each move, so the distance dragged is carried by the
        // local position alone. The steps of 10 let the wheel pass each row in turn, which is what
        // makes it report 59, 0 and 1 one by one.
        QMouseEvent move(QEvent::MouseMove, QPointF(start.x(), start.y() - dy),
                         wheel->mapToGlobal(QPointF(60, 0)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(wheel, &move);
    }
    QTest::mouseRelease(wheel, Qt::LeftButton, {},
                        QPoint(start.x(), start.y() - 3 * NumberWheel::kItemHeight - 10));
    // Three rows on from 58 are 59, 0 and 1. The extra 10 pixels leave the wheel between rows at
    // the release, so there is something left to settle.
    QCOMPARE(wheel->value(), 1);
    QList<int> reported;
    for (const auto& args : changes)
        reported << args.at(0).toInt();
    QCOMPARE(reported, (QList<int>{59, 0, 1}));
    // Settles exactly on a row.
    QTRY_VERIFY(!wheel->isGliding());
    // The position is a fractional row count, so it equals its rounded value only when a row sits
    // exactly in the middle. It is read after the glide has ended, as it may hold a fraction until
    // then.
    QCOMPARE(wheel->position(), std::round(wheel->position()));
}

void TestWheelPickers::wheelClickOnARowTurnsToIt()
{
    QWidget window;
    auto* wheel = new NumberWheel(0, 23, 10, 120, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy changes(wheel, &NumberWheel::valueChanged);
    // Two rows below the middle, then one above.
    QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(60, 105 + 2 * NumberWheel::kItemHeight));
    QCOMPARE(wheel->value(), 12);
    QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(60, 105 - NumberWheel::kItemHeight));
    QCOMPARE(wheel->value(), 11);
    // The middle row is already chosen.
    QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(60, 105));
    // Still two reports after three clicks: choosing the number that is already chosen must stay
    // silent.
    QCOMPARE(changes.size(), 2);
}

// setValue() is the way for code to move the wheel. The value changes at once, the position
// follows in a glide, and valueChanged stays silent so that an owner updating its wheels does not
// hear its own change.
void TestWheelPickers::wheelRebuildGlidesWithoutReport()
{
    QWidget window;
    auto* wheel = new NumberWheel(0, 59, 58, 120, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy changes(wheel, &NumberWheel::valueChanged);
    wheel->setValue(1);
    QCOMPARE(wheel->value(), 1);
    QVERIFY(wheel->isGliding());
    QTRY_VERIFY(!wheel->isGliding());
    // The shorter way: 58 -> 59 -> 0 -> 1 is three rows on.
    QCOMPARE(wheel->position(), 61.0);
    QCOMPARE(changes.size(), 0);
}

// jumpTo() differs from setValue() in two ways: it arrives at once, with no event loop running,
// and it reports the change. Jumping to the value already shown reports nothing, hence one report
// for two calls.
void TestWheelPickers::wheelJumpStaysWithinTheLap()
{
    NumberWheel wheel(0, 59, 0, 120);
    QSignalSpy changes(&wheel, &NumberWheel::valueChanged);
    wheel.jumpTo(59);
    // Not one row back across the seam: all the way along the lap.
    QCOMPARE(wheel.position(), 59.0);
    QCOMPARE(wheel.value(), 59);
    wheel.jumpTo(59);
    QCOMPARE(changes.size(), 1);
}

// Shrinking the range pulls a value beyond the new end back to it, 31 to 28, without a report. The
// single report counted at the end belongs to the turn from 28 to 1, which also shows that the
// seam has moved to the new maximum.
void TestWheelPickers::wheelRangeKeepsTheValueWithin()
{
    NumberWheel days(1, 31, 31, 100);
    QSignalSpy changes(&days, &NumberWheel::valueChanged);
    days.setRange(1, 28);
    QCOMPARE(days.value(), 28);
    QCOMPARE(days.maxValue(), 28);
    turnWheel(&days, 1);
    QCOMPARE(days.value(), 1);
    QCOMPARE(changes.size(), 1);
}

// The inputs are padded, as a wheel hands them over. Month, day and hour lose the leading zero, so
// 08 becomes 8, while the minute keeps it as 05. Hour and minute have a space on both sides in
// either language.
void TestWheelPickers::labelsPerLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("en") << QStringLiteral("en")
                        << QStringList{QStringLiteral("2024"), QStringLiteral("Feb"), QStringLiteral("5"),
                                       QStringLiteral(" 8 "), QStringLiteral(" 05 ")};
    QTest::newRow("zh") << QStringLiteral("zh")
                        << QStringList{QStringLiteral("2024年"), QStringLiteral("2月"), QStringLiteral("5日"),
                                       QStringLiteral(" 8 "), QStringLiteral(" 05 ")};
}

void TestWheelPickers::labelsPerLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, labels);
    S::load(AppLocale(language));
    const QStringList shown{WheelLabels::year(QStringLiteral("2024")),
                            WheelLabels::month(QStringLiteral("02")), WheelLabels::day(QStringLiteral("05")),
                            WheelLabels::hour(QStringLiteral("08")),
                            WheelLabels::minute(QStringLiteral("05"))};
    // English is restored before the comparison, because a failing QCOMPARE returns from the
    // function at once and would leave the later tests in the wrong language.
    S::load(AppLocale(QStringLiteral("en")));
    QCOMPARE(shown, labels);
}

// Each row turns one wheel and names the date that must result, along with the last day the day
// wheel then offers. Seconds in the start time are dropped by the change: 9:41:12 comes out as
// 9:41:00.
void TestWheelPickers::dateWheelsClampTheDay_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QString>("wheel");
    QTest::addColumn<int>("value");
    QTest::addColumn<QDateTime>("expected");
    QTest::addColumn<int>("lastDay");
    QTest::newRow("31 Jan to February") << localDateTime(2023, 1, 31, 9, 41, 12) << "monthWheel" << 2
                                        << localDateTime(2023, 2, 28, 9, 41) << 28;
    QTest::newRow("31 Jan to February, leap year") << localDateTime(2024, 1, 31, 9, 41, 12) << "monthWheel"
                                                   << 2 << localDateTime(2024, 2, 29, 9, 41) << 29;
    // Changing the year can shorten the month too: 29 February 2024 has no counterpart in 2023, so
    // the day falls back to 28.
    QTest::newRow("29 Feb 2024 to 2023") << localDateTime(2024, 2, 29, 23, 59, 59) << "yearWheel" << 2023
                                         << localDateTime(2023, 2, 28, 23, 59) << 28;
    QTest::newRow("31 Mar to April") << localDateTime(2024, 3, 31, 0, 0) << "monthWheel" << 4
                                     << localDateTime(2024, 4, 30, 0, 0) << 30;
    QTest::newRow("day within the month")
        << localDateTime(2024, 2, 10, 8, 5, 30) << "dayWheel" << 29 << localDateTime(2024, 2, 29, 8, 5) << 29;
    // The opposite case: the day wheel grows from 28 to 29 days, but a day that is still valid
    // must not move.
    QTest::newRow("15 Feb 2023 to 2024 keeps the day")
        << localDateTime(2023, 2, 15, 8, 5) << "yearWheel" << 2024 << localDateTime(2024, 2, 15, 8, 5) << 29;
}

void TestWheelPickers::dateWheelsClampTheDay()
{
    QFETCH(QDateTime, start);
    QFETCH(QString, wheel);
    QFETCH(int, value);
    QFETCH(QDateTime, expected);
    QFETCH(int, lastDay);
    // Must exist before the picker, whose range of years is taken from the current time.
    FakeClock clock(localDateTime(2024, 3, 5, 14, 20).toMSecsSinceEpoch());
    QList<QDateTime> changes;
    CustomDatePicker picker(start, [&changes](const QDateTime& d) { changes << d; });
    picker.findChild<NumberWheel*>(wheel)->jumpTo(value);
    QCOMPARE(picker.date(), expected);
    // Exactly one report, already with the clamped day. A separate report for the clamping, or one
    // with an impossible date before it, would fail here.
    QCOMPARE(changes, QList<QDateTime>{expected});
    auto* day = picker.findChild<NumberWheel*>(QStringLiteral("dayWheel"));
    QCOMPARE(day->maxValue(), lastDay);
    QCOMPARE(day->value(), expected.date().day());
}

void TestWheelPickers::yearWheelRunsFrom1949ToAHundredYearsAhead()
{
    FakeClock clock(localDateTime(2024, 3, 5, 14, 20).toMSecsSinceEpoch());
    QList<QDateTime> changes;
    // Starts on the last year offered, 2024 + 100 = 2124, so a single notch is enough to cross the
    // seam to 1949. Month, day and time of day have to survive the turn.
    CustomDatePicker picker(localDateTime(2124, 6, 15, 10, 0),
                            [&changes](const QDateTime& d) { changes << d; });
    auto* year = picker.findChild<NumberWheel*>(QStringLiteral("yearWheel"));
    QCOMPARE(year->minValue(), 1949);
    QCOMPARE(year->maxValue(), 2124);
    turnWheel(year, 1);
    QCOMPARE(picker.date(), localDateTime(1949, 6, 15, 10, 0));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(CustomDatePicker::kItemWidth, year->width());
}

// The wheels of the date picker refuse the focus, so typed keys never reach them. The empty
// callback is enough, since nothing is changed here.
void TestWheelPickers::dateWheelsTakeNoKeys()
{
    CustomDatePicker picker(localDateTime(2024, 3, 5, 14, 20), {});
    for (auto* wheel : picker.findChildren<NumberWheel*>())
        QCOMPARE(wheel->focusPolicy(), Qt::NoFocus);
}

// Each row starts with the focus on the hour wheel, or on the minute wheel if onMinute is set, and
// presses its keys in order. Digits set one part of the time, while the stepping keys add or
// subtract whole hours or minutes and so may carry into the other part or the date.
void TestWheelPickers::timeKeys_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<bool>("onMinute");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QDateTime>("expected");

    const QDateTime afternoon = localDateTime(2024, 3, 5, 14, 20, 33);
    auto digits = [](std::initializer_list<int> ds) {
        QList<int> keys;
        for (int d : ds)
            keys << Qt::Key_0 + d;
        return keys;
    };
    // The second digit completes the hour, and the focus goes on to the minute by itself, so 3 and
    // 0 become the minutes.
    QTest::newRow("0 8 3 0 on the hour")
        << afternoon << false << digits({0, 8, 3, 0}) << localDateTime(2024, 3, 5, 8, 30);
    QTest::newRow("1 5 on the hour") << afternoon << false << digits({1, 5})
                                     << localDateTime(2024, 3, 5, 15, 20);
    // 25 is no hour, so the second digit starts a new number instead of being refused: the hour
    // goes to 2 and then to 5. The minute rows 9 9 and 7 5 follow the same rule with 59 as the
    // limit.
    QTest::newRow("2 5 on the hour is 5")
        << afternoon << false << digits({2, 5}) << localDateTime(2024, 3, 5, 5, 20);
    QTest::newRow("9 9 on the minute is 9")
        << afternoon << true << digits({9, 9}) << localDateTime(2024, 3, 5, 14, 9);
    QTest::newRow("7 5 on the minute is 5")
        << afternoon << true << digits({7, 5}) << localDateTime(2024, 3, 5, 14, 5);
    QTest::newRow("third minute digit starts afresh")
        << afternoon << true << digits({1, 2, 3}) << localDateTime(2024, 3, 5, 14, 3);
    // Typing the hour already shown is no change, so the 33 seconds stay and nothing is reported.
    // A digit that does change the time sets the seconds to zero.
    QTest::newRow("the number shown keeps the seconds")
        << localDateTime(2024, 3, 5, 2, 20, 33) << false << digits({2})
        << localDateTime(2024, 3, 5, 2, 20, 33);
    // Up steps to the earlier time, matching the smaller number above the middle row. The step is
    // taken on the whole time: one minute before 10:00 is 9:59, so the hour moves as well.
    QTest::newRow("Up on the minute at 10:00") << localDateTime(2024, 3, 5, 10, 0) << true
                                               << QList<int>{Qt::Key_Up} << localDateTime(2024, 3, 5, 9, 59);
    QTest::newRow("Down on the hour at 23:15")
        << localDateTime(2024, 3, 5, 23, 15) << false << QList<int>{Qt::Key_Down}
        << localDateTime(2024, 3, 6, 0, 15);
    QTest::newRow("Page Up on the hour at 00:30")
        << localDateTime(2024, 3, 5, 0, 30) << false << QList<int>{Qt::Key_PageUp}
        << localDateTime(2024, 3, 4, 23, 30);
    QTest::newRow("minus on the minute")
        << afternoon << true << QList<int>{Qt::Key_Minus, Qt::Key_Minus} << localDateTime(2024, 3, 5, 14, 18);
    // Two steps of a minute from 23:58 on 31 December reach 0:00 on 1 January, carrying through
    // hour, day, month and year.
    QTest::newRow("plus and Page Down on the minute at 23:59")
        << localDateTime(2024, 12, 31, 23, 58) << true << QList<int>{Qt::Key_Plus, Qt::Key_PageDown}
        << localDateTime(2025, 1, 1, 0, 0);
    QTest::newRow("other keys do nothing")
        << afternoon << false << QList<int>{Qt::Key_A, Qt::Key_Escape, Qt::Key_Space} << afternoon;
}

void TestWheelPickers::timeKeys()
{
    QFETCH(QDateTime, start);
    QFETCH(bool, onMinute);
    QFETCH(QList<int>, keys);
    QFETCH(QDateTime, expected);
    TimeFixture f(start);
    QTRY_COMPARE(f.focused(), f.hour());
    if (onMinute)
        f.minute()->setFocus();
    // Keys in between may report times of their own, as 0 8 3 0 does on its way to 8:30. That is
    // why the last report is compared and the number of reports is checked only when nothing
    // should change.
    for (int key : keys)
        f.press(key);
    QCOMPARE(f.picker->time(), expected);
    QCOMPARE(f.hour()->value(), expected.time().hour());
    QCOMPARE(f.minute()->value(), expected.time().minute());
    if (expected != start)
        QCOMPARE(f.changes.last(), expected);
    else
        QCOMPARE(f.changes.size(), 0);
}

void TestWheelPickers::hourWheelTakesTheFocusFirst()
{
    TimeFixture f(localDateTime(2024, 3, 5, 14, 20));
    QCOMPARE(f.focused(), f.hour());
    // The numeric pad types as well.
    f.press(Qt::Key_9, Qt::KeypadModifier);
    QCOMPARE(f.picker->time().time(), QTime(9, 20));
}

// The picker takes the focus for its hour wheel only if nothing else in the window has it. The
// field must therefore be focused before the picker is created.
void TestWheelPickers::focusHeldElsewhereStaysThere()
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    column->addWidget(field);
    window.show();
    field->setFocus();
    auto* picker = new CustomTimePicker(localDateTime(2024, 3, 5, 14, 20), {}, {}, &window);
    column->addWidget(picker);
    picker->show();
    QCOMPARE(window.focusWidget(), field);
}

void TestWheelPickers::focusedWheelDrawsItsPatch()
{
    TimeFixture f(localDateTime(2024, 3, 5, 14, 20));
    QVERIFY(f.hour()->hasFocusDecoration());
    const QImage focused = f.hour()->grab().toImage();
    f.minute()->setFocus();
    const QImage unfocused = f.hour()->grab().toImage();
    const QColor secondary = ThemeHelper::currentTheme().scheme.secondary;
    // Looks along the middle line of the image for one pixel of exactly the theme's secondary
    // colour. The same wheel is grabbed with and without the focus, so the focus is what makes the
    // difference.
    auto hasSecondary = [&secondary](const QImage& image) {
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, image.height() / 2) == secondary)
                return true;
        return false;
    };
    QVERIFY(hasSecondary(focused));
    QVERIFY(!hasSecondary(unfocused));
}

// The typed 1 applies at once as hour 1 and waits for a second digit. Tab must drop it: on return
// a 2 gives 2:04, where a kept buffer would have made it 12:04.
void TestWheelPickers::tabMovesOnAndClearsTheBuffers()
{
    TimeFixture f(localDateTime(2024, 3, 5, 14, 20));
    f.typeDigits(QStringLiteral("1"));
    f.press(Qt::Key_Tab);
    QCOMPARE(f.focused(), f.minute());
    f.typeDigits(QStringLiteral("4"));
    QCOMPARE(f.picker->time().time(), QTime(1, 4));
    // Back on the hour (the focus chain wraps), the hour starts afresh.
    f.press(Qt::Key_Tab);
    QCOMPARE(f.focused(), f.hour());
    f.typeDigits(QStringLiteral("2"));
    QCOMPARE(f.picker->time().time(), QTime(2, 4));
}

void TestWheelPickers::tabThatCannotMoveLeavesTheFocus()
{
    TimeFixture f(localDateTime(2024, 3, 5, 14, 20));
    // Leaves the hour wheel as the one stop in the focus chain, so Tab has nowhere to go.
    f.minute()->setFocusPolicy(Qt::NoFocus);
    f.typeDigits(QStringLiteral("1"));
    f.press(Qt::Key_Tab);
    QCOMPARE(f.focused(), f.hour());
    // The buffer was kept: 1 then 3 is 13.
    f.typeDigits(QStringLiteral("3"));
    QCOMPARE(f.picker->time().time(), QTime(13, 20));
}

void TestWheelPickers::arrowsSwitchBetweenTheWheels()
{
    TimeFixture f(localDateTime(2024, 3, 5, 14, 20));
    f.typeDigits(QStringLiteral("1"));
    f.press(Qt::Key_Right);
    QCOMPARE(f.focused(), f.minute());
    f.typeDigits(QStringLiteral("5"));
    f.press(Qt::Key_Left);
    QCOMPARE(f.focused(), f.hour());
    f.press(Qt::Key_Right);
    QCOMPARE(f.focused(), f.minute());
    // Right on the minute wheel wraps to the hour wheel, so with two wheels either arrow leads to
    // the other one.
    f.press(Qt::Key_Right);
    QCOMPARE(f.focused(), f.hour());
    // Each move cleared the buffers: the hour takes 2 alone, not 12.
    f.typeDigits(QStringLiteral("2"));
    QCOMPARE(f.picker->time().time(), QTime(2, 5));
}

// Return and the Enter key of the numeric pad are different key codes, and both must submit, from
// either wheel. Submitting alone reports no change of time.
void TestWheelPickers::enterSubmitsOnce()
{
    TimeFixture f(localDateTime(2024, 3, 5, 14, 20));
    f.press(Qt::Key_Return);
    QCOMPARE(f.submits, 1);
    f.minute()->setFocus();
    f.press(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(f.submits, 2);
    QCOMPARE(f.changes.size(), 0);
}

void TestWheelPickers::releasesChangeNothing()
{
    TimeFixture f(localDateTime(2024, 3, 5, 14, 20, 33));
    // Sends releases without a press. A picker that acted on both would handle each keystroke
    // twice.
    for (int key : {int(Qt::Key_5), int(Qt::Key_Up), int(Qt::Key_Return), int(Qt::Key_Tab)})
        QTest::keyRelease(f.focused(), Qt::Key(key));
    QCOMPARE(f.picker->time(), localDateTime(2024, 3, 5, 14, 20, 33));
    QCOMPARE(f.focused(), f.hour());
    QCOMPARE(f.submits, 0);
    QCOMPARE(f.changes.size(), 0);
}

void TestWheelPickers::keysStopAtThePicker()
{
    QDialog dialog;
    auto* column = new QVBoxLayout(&dialog);
    auto* picker = new CustomTimePicker(localDateTime(2024, 3, 5, 14, 20), {}, {}, &dialog);
    column->addWidget(picker);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // The key needs a receiver, so this waits until a widget in the dialog has taken the focus.
    QTRY_VERIFY(dialog.focusWidget() != nullptr);
    // Escape would reject the dialog if the key went on to it.
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
}

void TestWheelPickers::scrollingAWheelSetsSecondsToZero()
{
    TimeFixture f(localDateTime(2024, 3, 5, 14, 20, 33));
    turnWheel(f.minute(), 3);
    QCOMPARE(f.picker->time(), localDateTime(2024, 3, 5, 14, 23));
    // 14 - 15 goes past 0 to 23, yet the date stays 5 March. Scrolling loops the hour within the
    // day, unlike the Up and Down keys, which step the whole time across midnight.
    turnWheel(f.hour(), -15);
    QCOMPARE(f.picker->time(), localDateTime(2024, 3, 5, 23, 23));
    QCOMPARE(f.changes,
             (QList<QDateTime>{localDateTime(2024, 3, 5, 14, 23), localDateTime(2024, 3, 5, 23, 23)}));
}

ZV_TEST_MAIN(TestWheelPickers)
#include "tst_wheel_pickers.moc"
