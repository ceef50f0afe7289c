/*
 * Works the repeat-rule picker as a user would, inside a real sheet over a real window, and checks
 * the rule it hands back. `open` builds the window and the sheet and collects each confirmed
 * choice in `picked`; the small helpers then find chips, turn wheels and click. A confirmed choice
 * carries a kind and an optional list of values, sorted as numbers, and a choice that is refused
 * or dismissed adds nothing to `picked`. The last test skips the widgets and asks the picker's
 * state directly.
 */
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/cycle/repeattask/widget/repeat_chip_grid.h"
#include "ui/cycle/repeattask/widget/repeat_choice_chip.h"
#include "ui/cycle/repeattask/widget/repeat_picker_state.h"
#include "ui/cycle/repeattask/widget/repeat_task_repeat_picker.h"
#include "ui/cycle/repeattask/widget/repeat_wheel_box.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/picker/number_wheel.h"
#include "ui/kit/sheet/list_sheet_action_button.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/kit/show_sheet.h"

#include <QAbstractButton>
#include <QLabel>
#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

// One confirmed choice. `values` keeps no list apart from an empty list, because the daily kind
// can hand back either.
struct Picked
{
    QString type;
    std::optional<QStringList> values;
};

// Sets the value even when the list is empty, which is how the tests make a rule that has a kind
// but no choices.
RepeatConfig pickerRule(const QString& type, const QStringList& values)
{
    RepeatConfig rule;
    rule.type = type;
    rule.value = values;
    return rule;
}

} // namespace

class TestRepeatTaskRepeatPicker : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> window;
    // Grows with each confirmation and is emptied only in init, so after a second `open` within
    // one test the new choice sits at index 1.
    QList<Picked> picked;

    // Puts a new picker on a new window. The window of an earlier call is destroyed on the way, so
    // a picker returned before must not be used afterwards.
    RepeatTaskRepeatPicker* open(const std::optional<RepeatConfig>& rule = std::nullopt)
    {
        window = std::make_unique<QWidget>();
        // Taller than wide, so the month grid starts in its portrait form;
        // monthCellsAreSquareUnlessLandscape depends on that.
        window->resize(400, 860);
        window->show();
        RepeatTaskRepeatPicker* picker = nullptr;
        // The builder writes the local pointer through a reference, so it has to run before
        // openSheet returns. A null result tells the test that it did not.
        openSheet(window.get(), [&](QWidget*) {
            picker = new RepeatTaskRepeatPicker(
                rule, [this](const QString& type, const std::optional<QStringList>& values) {
                    picked.append({type, values});
                });
            return picker;
        });
        return picker;
    }

    // A sheet that is closed but still attached counts as not open. Closing may need further turns
    // of the event loop, so tests that expect it wait on this.
    bool sheetOpen() const
    {
        ModalOverlay* top = ModalOverlay::topOf(window.get());
        return top && !top->isClosed();
    }

    // A null button is recorded as a failure and not clicked. The check returns from this helper
    // only, so the test itself continues.
    static void tap(QAbstractButton* button)
    {
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Relies on the chips standing in the order of kinds(), which opensOnTheRulesKind checks. For
    // an unknown kind the index is -1 and the lookup gives null, which tap then reports.
    static RepeatChoiceChip* kind(RepeatTaskRepeatPicker* picker, const QString& type)
    {
        return picker->kindChips().value(int(RepeatPickerState::kinds().indexOf(type)));
    }

    // Day 1 sits at index 0, so 32, the last day of the month, is the cell at index 31. Null while
    // the month grid is not on show.
    static RepeatChoiceChip* monthCell(RepeatTaskRepeatPicker* picker, int day)
    {
        return picker->monthGrid() ? picker->monthGrid()->chips().value(day - 1) : nullptr;
    }

    // Leaves both wheels where they were turned, so pressing the add button again offers the same
    // date once more.
    static void addYear(RepeatTaskRepeatPicker* picker, int month, int day)
    {
        picker->yearMonthWheel()->wheel()->jumpTo(month);
        picker->yearDayWheel()->wheel()->jumpTo(day);
        tap(picker->yearAddButton());
    }

private Q_SLOTS:
    void init()
    {
        // Several tests switch to Chinese and do not switch back, so each one starts by loading
        // English.
        QVERIFY(S::load(AppLocale(QStringLiteral("en"))));
        picked.clear();
    }
    void cleanup() { window.reset(); }

    void opensOnTheRulesKind_data()
    {
        QTest::addColumn<bool>("hasRule");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("shownKind");
        // Without a rule, or with a kind the picker does not know such as "hour", it opens on
        // month.
        QTest::newRow("no rule") << false << QString() << QStringList() << "month";
        QTest::newRow("week") << true << "week" << QStringList{"3"} << "week";
        QTest::newRow("year") << true << "year" << QStringList{"3-15"} << "year";
        QTest::newRow("unknown kind") << true << "hour" << QStringList{"1"} << "month";
    }
    void opensOnTheRulesKind()
    {
        QFETCH(bool, hasRule);
        QFETCH(QString, type);
        QFETCH(QStringList, values);
        QFETCH(QString, shownKind);
        auto* picker = open(hasRule ? std::optional(pickerRule(type, values)) : std::nullopt);
        QVERIFY(picker);
        QCOMPARE(picker->state().type(), shownKind);
        const QStringList kinds = RepeatPickerState::kinds();
        for (int i = 0; i < kinds.size(); ++i)
            QCOMPARE(picker->kindChips()[i]->isSelected(), kinds[i] == shownKind);
        QCOMPARE(picker->hintLabel()->text(), RepeatTaskRepeatPicker::hintFor(shownKind));
        // Asks whether the label would show if the picker did, so the answer does not depend on
        // the sheet already being on screen.
        QCOMPARE(picker->appendHintLabel()->isVisibleTo(picker), shownKind == QStringLiteral("month"));
    }

    void confirmWithoutValues_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << "en";
        QTest::newRow("zh") << "zh";
    }
    void confirmWithoutValues()
    {
        QFETCH(QString, lang);
        QVERIFY(S::load(AppLocale(lang)));
        ToastRecorder toasts;
        auto* picker = open();
        QVERIFY(picker);
        // The picker opens on month with no day chosen, so there is nothing to hand back: the user
        // gets a message, the callback stays silent and the sheet remains for another try.
        QVERIFY(!picker->confirm());
        // No Chinese text exists for this message: English in both languages.
        QCOMPARE(toasts.texts(), QStringList{QStringLiteral("Please select a recurring cycle")});
        QVERIFY(picked.isEmpty());
        QVERIFY(sheetOpen());
    }

    void weekDaysComeBackSorted()
    {
        auto* picker = open();
        tap(kind(picker, QStringLiteral("week")));
        QCOMPARE(picker->weekChips().size(), 7);
        // Index 6 is Sunday, value "7", and index 1 is Tuesday, value "2". Sunday is chosen first,
        // so "2", "7" shows that the result is sorted and not in order of tapping.
        tap(picker->weekChips()[6]);
        // Space toggles a focused chip as a click does.
        picker->weekChips()[1]->setFocus();
        QTest::keyClick(picker->weekChips()[1], Qt::Key_Space);
        QVERIFY(picker->weekChips()[1]->isSelected());
        QVERIFY(picker->weekChips()[6]->isSelected());
        // Confirms through the button in the title, where most other tests call confirm()
        // directly, so the button's link to it is covered too.
        tap(picker->titleWidget()->actionButtons().first());
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked[0].type, QStringLiteral("week"));
        QCOMPARE(picked[0].values, (QStringList{"2", "7"}));
        QTRY_VERIFY(!sheetOpen());
    }

    void weekChipLabelsFollowTheLanguage()
    {
        QVERIFY(S::load(AppLocale(QStringLiteral("zh"))));
        auto* picker = open(pickerRule(QStringLiteral("week"), {"1"}));
        QCOMPARE(picker->weekChips().first()->text(), QStringLiteral("周一"));
        QCOMPARE(picker->weekChips().last()->text(), QStringLiteral("周日"));
        QVERIFY(picker->weekChips().first()->isSelected());
        // The second picker is built after the switch and takes its labels from the language
        // loaded at that time.
        QVERIFY(S::load(AppLocale(QStringLiteral("en"))));
        auto* english = open();
        tap(kind(english, QStringLiteral("week")));
        QCOMPARE(english->weekChips().first()->text(), QStringLiteral("Mon"));
    }

    void allSevenWeekDaysAreDaily()
    {
        auto* picker = open();
        tap(kind(picker, QStringLiteral("week")));
        for (RepeatChoiceChip* chip : picker->weekChips())
            tap(chip);
        QVERIFY(picker->confirm());
        QCOMPARE(picked.size(), 1);
        // Seven chosen weekdays are the same as every day, so the kind itself changes from week to
        // day and no list comes with it.
        QCOMPARE(picked[0].type, QStringLiteral("day"));
        QVERIFY(!picked[0].values);
    }

    void monthDaysComeBackSorted()
    {
        auto* picker = open();
        // Days 1 to 31 plus the cell for the last day of the month, which is stored as 32.
        QCOMPARE(picker->monthGrid()->chips().size(), 32);
        QCOMPARE(picker->monthGrid()->columns(), 7);
        QCOMPARE(monthCell(picker, 32)->text(), S::last_date_of_month());
        tap(monthCell(picker, 32));
        tap(monthCell(picker, 15));
        tap(monthCell(picker, 3));
        QVERIFY(monthCell(picker, 32)->isSelected());
        QVERIFY(picker->confirm());
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked[0].type, QStringLiteral("month"));
        // Compared as numbers. Sorted as text, "15" would come before "3".
        QCOMPARE(picked[0].values, (QStringList{"3", "15", "32"}));
    }

    void monthCellsAreSquareUnlessLandscape()
    {
        auto* picker = open();
        QCOMPARE(picker->monthGrid()->cellRatio(), 1.0);
        window->resize(1280, 800);
        // The ratio is width to height. Cells are laid out in whole pixels, so the measured sizes
        // may miss the exact 2 to 1 by a little.
        QTRY_COMPARE(picker->monthGrid()->cellRatio(), 2.0);
        QTRY_VERIFY(qAbs(monthCell(picker, 1)->width() - 2 * monthCell(picker, 1)->height()) <= 2);
    }

    void monthTakesAtMostTen()
    {
        QVERIFY(S::load(AppLocale(QStringLiteral("zh"))));
        ToastRecorder toasts;
        auto* picker = open();
        for (int day = 1; day <= 10; ++day)
            tap(monthCell(picker, day));
        QVERIFY(toasts.texts().isEmpty());
        tap(monthCell(picker, 11));
        QCOMPARE(toasts.texts(), QStringList{QStringLiteral("最多能添加 10 条")});
        QVERIFY(!monthCell(picker, 11)->isSelected());
        // Tapping a chosen day takes it out again. That brings ten down to nine, so day 11 now
        // fits and no second message appears.
        tap(monthCell(picker, 4));
        tap(monthCell(picker, 11));
        QVERIFY(monthCell(picker, 11)->isSelected());
        QCOMPARE(toasts.texts().size(), 1);
        QVERIFY(picker->confirm());
        QCOMPARE(picked[0].values, (QStringList{"1", "2", "3", "5", "6", "7", "8", "9", "10", "11"}));
    }

    void yearDatesComeBackSorted()
    {
        ToastRecorder toasts;
        auto* picker = open();
        tap(kind(picker, QStringLiteral("year")));
        // The grid of chosen dates does not exist until the first date is added.
        QVERIFY(!picker->yearValueGrid());
        QCOMPARE(picker->yearMonthWheel()->value(), 1);
        QCOMPARE(picker->yearDayWheel()->value(), 1);
        QCOMPARE(picker->yearMonthWheel()->height(), RepeatTaskRepeatPicker::kWheelHeight);
        QCOMPARE(picker->yearMonthWheel()->wheel()->label(3), QStringLiteral("3"));
        addYear(picker, 10, 5);
        addYear(picker, 2, 28);
        addYear(picker, 10, 1);
        // Again: nothing added and nothing said.
        addYear(picker, 2, 28);
        QVERIFY(toasts.texts().isEmpty());
        QVERIFY(picker->yearValueGrid());
        QCOMPARE(picker->yearValueGrid()->chips().size(), 3);
        QCOMPARE(picker->yearValueGrid()->columns(), 4);
        // Chips stand in the order of adding, so 10-5 comes first here; sorting happens only on
        // confirming. By month and then day the result is 2-28, 10-1, 10-5, where sorting as text
        // would put 10-1 first.
        QCOMPARE(picker->yearValueGrid()->chips()[0]->text(), QStringLiteral("    10-5    "));
        QVERIFY(picker->confirm());
        QCOMPARE(picked[0].type, QStringLiteral("year"));
        QCOMPARE(picked[0].values, (QStringList{"2-28", "10-1", "10-5"}));
    }

    void yearTakesAtMostTenAndChipsRemove()
    {
        QVERIFY(S::load(AppLocale(QStringLiteral("zh"))));
        ToastRecorder toasts;
        auto* picker = open(pickerRule(
            QStringLiteral("year"), {"1-1", "1-2", "1-3", "1-4", "1-5", "1-6", "1-7", "1-8", "1-9", "1-10"}));
        QCOMPARE(picker->yearValueGrid()->chips().size(), 10);
        addYear(picker, 12, 31);
        QCOMPARE(toasts.texts(), QStringList{QStringLiteral("最多能添加 10 条")});
        // Tapping a date's chip removes that date, here 1-1.
        tap(picker->yearValueGrid()->chips()[0]);
        QTRY_COMPARE(picker->yearValueGrid()->chips().size(), 9);
        // The wheels still stand on 12-31 from the refused attempt, so the button alone adds it
        // now that a place is free.
        tap(picker->yearAddButton());
        QTRY_COMPARE(picker->yearValueGrid()->chips().size(), 10);
        QVERIFY(picker->confirm());
        QCOMPARE(picked[0].values->first(), QStringLiteral("1-2"));
        QCOMPARE(picked[0].values->last(), QStringLiteral("12-31"));
    }

    void wheelsTakeTypedDigits_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("month");
        QTest::newRow("one digit") << "7" << 7;
        QTest::newRow("two digits") << "12" << 12;
        // The second digit joins the first while the result fits: "1" then "2" gives 12. With "13"
        // the joined number passes 12, so the wheel starts over with 3.
        QTest::newRow("past the maximum starts again") << "13" << 3;
        QTest::newRow("zero waits") << "09" << 9;
    }
    void wheelsTakeTypedDigits()
    {
        QFETCH(QString, keys);
        QFETCH(int, month);
        // A year rule with no dates brings up the two wheels without a tap on the kind.
        auto* picker = open(pickerRule(QStringLiteral("year"), {}));
        NumberWheel* wheel = picker->yearMonthWheel()->wheel();
        wheel->setFocus();
        QTest::keyClicks(wheel, keys);
        QCOMPARE(picker->yearMonthWheel()->value(), month);
        QCOMPARE(picker->state().yearMonth(), month);
        QTest::keyClick(wheel, Qt::Key_Down);
        // One step down goes to the next month and wraps round, so 12 is followed by 1.
        QCOMPARE(picker->state().yearMonth(), month == 12 ? 1 : month + 1);
    }

    void onlyTheShownKindComesBack()
    {
        auto* picker = open();
        tap(monthCell(picker, 5));
        tap(kind(picker, QStringLiteral("week")));
        tap(picker->weekChips()[0]);
        tap(kind(picker, QStringLiteral("month")));
        // Each kind keeps its own choice while the sheet is open.
        QVERIFY(monthCell(picker, 5)->isSelected());
        tap(kind(picker, QStringLiteral("week")));
        QVERIFY(picker->weekChips()[0]->isSelected());
        // Day 5 is still chosen under month, but only the kind on show is handed back.
        QVERIFY(picker->confirm());
        QCOMPARE(picked[0].type, QStringLiteral("week"));
        QCOMPARE(picked[0].values, QStringList{"1"});
    }

    // `turnTo` of 0 means the wheel is left alone. Unlike month, this kind can be confirmed
    // untouched, because the wheel stands on a value from the start and that value, 15 by default,
    // is handed back.
    void everyNDays_data()
    {
        QTest::addColumn<bool>("hasRule");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("turnTo");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("untouched default") << false << QStringList() << 15 << 0 << QStringList{"15"};
        QTest::newRow("rule without values") << true << QStringList() << 15 << 0 << QStringList{"15"};
        QTest::newRow("stored value") << true << QStringList{"30"} << 30 << 0 << QStringList{"30"};
        QTest::newRow("turned") << true << QStringList{"30"} << 30 << 150 << QStringList{"150"};
    }
    void everyNDays()
    {
        QFETCH(bool, hasRule);
        QFETCH(QStringList, values);
        QFETCH(int, shown);
        QFETCH(int, turnTo);
        QFETCH(QStringList, expected);
        auto* picker =
            open(hasRule ? std::optional(pickerRule(QStringLiteral("bystep"), values)) : std::nullopt);
        if (!hasRule)
            tap(kind(picker, QStringLiteral("bystep")));
        QVERIFY(picker->stepWheel());
        QCOMPARE(picker->stepWheel()->value(), shown);
        QCOMPARE(picker->stepWheel()->wheel()->maxValue(), 150);
        QCOMPARE(picker->stepWheel()->size(), QSize(120, 120));
        if (turnTo)
            picker->stepWheel()->wheel()->jumpTo(turnTo);
        QVERIFY(picker->confirm());
        QCOMPARE(picked[0].type, QStringLiteral("bystep"));
        QCOMPARE(picked[0].values, expected);
    }

    void dailyHandsBackItsOwnList()
    {
        // Opened on a daily rule, the daily kind's list is the rule's.
        auto* daily = open(pickerRule(QStringLiteral("day"), {}));
        QVERIFY(daily->confirm());
        QCOMPARE(picked[0].type, QStringLiteral("day"));
        // An absent list does not equal an empty one, so this passes only if a list really came
        // back.
        QCOMPARE(picked[0].values, QStringList());
        // Chosen by hand, it has none.
        auto* picker = open();
        tap(kind(picker, QStringLiteral("day")));
        QVERIFY(picker->confirm());
        QCOMPARE(picked[1].type, QStringLiteral("day"));
        QVERIFY(!picked[1].values);
    }

    void dismissingHandsBackNothing()
    {
        auto* picker = open(pickerRule(QStringLiteral("month"), {"1"}));
        tap(monthCell(picker, 2));
        ModalOverlay::topOf(window.get())->close();
        QTRY_VERIFY(!sheetOpen());
        QVERIFY(picked.isEmpty());
    }

    void stateSortsNumerically_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("month as numbers")
            << "month" << QStringList{"32", "10", "9"} << QStringList{"9", "10", "32"};
        QTest::newRow("week") << "week" << QStringList{"7", "1"} << QStringList{"1", "7"};
        QTest::newRow("year by month then day")
            << "year" << QStringList{"12-1", "3-15", "3-2"} << QStringList{"3-2", "3-15", "12-1"};
        // Duplicates in a stored rule are both kept, although the add button ignores a repeated
        // date. The state does not turn down 30 February either.
        QTest::newRow("year keeps order of equals")
            << "year" << QStringList{"2-30", "2-30"} << QStringList{"2-30", "2-30"};
    }
    void stateSortsNumerically()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, values);
        QFETCH(QStringList, expected);
        // Built straight from a rule, without a window, so only the sorting is under test.
        const RepeatPickerState state(pickerRule(type, values));
        const std::optional<RepeatPickerState::Result> result = state.confirm();
        QVERIFY(result);
        QCOMPARE(result->values, expected);
    }
};

ZV_TEST_MAIN(TestRepeatTaskRepeatPicker)
#include "tst_repeat_task_repeat_picker.moc"
