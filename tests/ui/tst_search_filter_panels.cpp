/*
 * Drives the date panel and the panel of further filters through their chips, fields and dialogs,
 * and checks what they hand to their callbacks. Date presets call back on the tap, while custom
 * dates and the choices of the other panel wait for a confirm. Panel tests put the panel in a Host
 * window, collect the results in local variables and use the QTRY macros where the widgets may
 * update later than the tap. Rules that need no widget are tested on DateFilterState directly.
 * Before each test the fake clock is set to 15 January 2026, 10:00, and the expected dates are
 * worked out from that day.
 */
#include "core/date_time_extension.h"
#include "core/zv_money_formatter.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "support/fake_clock.h"
#include "support/test_main.h"
#include "ui/kit/picker/cupertino_date_picker.h"
#include "ui/search/date_filter_panel.h"
#include "ui/search/filter_date_period_button.h"
#include "ui/search/more_filter_panel.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

using Preset = DateFilterState::Preset;

// Midnight of the given day, the form in which picked dates are expected back from the filters.
QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

/// A shown window holding one panel, so the date dialog has a window to open over.
struct Host
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();

    // The layout hands the panel to the window as its child, so the window deletes it and the
    // caller must not. Use it once per Host, as a widget takes only one top-level layout. The
    // caller gets its own panel type back, ready for the accessors of that panel.
    template <class Panel> Panel* hold(Panel* panel)
    {
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(panel);
        window->resize(820, 700);
        window->show();
        return panel;
    }
};

// Collects the selected chips in the order of DatePreset::kinds(). Comparing the whole list with a
// single preset therefore also proves that no other chip is on. A preset without a chip counts as
// not selected.
QList<Preset> selectedPresets(const DateFilterPanel& panel)
{
    QList<Preset> on;
    for (Preset p : DatePreset::kinds()) {
        if (panel.presetChip(p) && panel.presetChip(p)->isSelected())
            on << p;
    }
    return on;
}

/// Taps a custom chip and picks a date in the dialog it opens.
void pick(QWidget* window, FilterDatePeriodButton* chip, const QDateTime& date)
{
    QVERIFY(chip);
    chip->click();
    CupertinoDatePickerContent* dialog = nullptr;
    // The search is repeated while events run, and the assignment inside the condition leaves the
    // found dialog in the pointer for the lines below.
    QTRY_VERIFY((dialog = window->findChild<CupertinoDatePickerContent*>()) != nullptr);
    dialog->setDate(date);
    dialog->confirm();
    // Waits until the dialog is really gone, or the next pick in the same window could find this
    // old one.
    QTRY_VERIFY(!window->findChild<CupertinoDatePickerContent*>());
}

// The callback overwrites value, so calls is what tells one handover from several.
struct MoreResult
{
    MoreFilterState::Result value;
    int calls = 0;
};

} // namespace

Q_DECLARE_METATYPE(zv::DateFilterState::Preset)

class TestSearchFilterPanels : public QObject
{
    Q_OBJECT

private:
    // Replaced in init() and dropped in cleanup(), which run around every data row, so a row
    // cannot inherit a time from the one before.
    std::unique_ptr<FakeClock> m_clock;

private Q_SLOTS:
    void initTestCase()
    {
        // The texts must be loaded before any test table is built, as the tables take their
        // expected titles from S. Qt Test runs initTestCase() ahead of them.
        S::load(AppLocale(QStringLiteral("en")));
        ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(","));
    }
    void init()
    {
        m_clock = std::make_unique<FakeClock>();
        // A day in January makes last month cross the year: it is December 2025, not a month of
        // 2026.
        m_clock->setNow(QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
    }
    void cleanup() { m_clock.reset(); }

    void allTimeStartsOnAll()
    {
        Host host;
        auto* panel = host.hold(new DateFilterPanel({}, DateFilter()));
        QCOMPARE(selectedPresets(*panel), QList<Preset>{Preset::All});
        QCOMPARE(panel->startChip()->text(), S::common_start_date());
        QCOMPARE(panel->endChip()->text(), S::common_end_date());
        QVERIFY(!panel->startChip()->isSelected());
        // There is no confirm chip at all, rather than a disabled one, until both custom dates are
        // set.
        QVERIFY(!panel->confirmChip());
    }

    // In the table -1 stands for a year or month the preset leaves unset, and an invalid QDateTime
    // for a missing start or end. Month and year presets fill only year and month; the two-year
    // preset fills only start and end.
    void presetsCallBackAtOnce_data()
    {
        QTest::addColumn<Preset>("preset");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("title");
        QTest::newRow("this month") << Preset::ThisMonth << 2026 << 1 << QDateTime() << QDateTime()
                                    << S::date_filter_this_month();
        QTest::newRow("last month is december")
            << Preset::LastMonth << 2025 << 12 << QDateTime() << QDateTime() << S::date_filter_last_month();
        QTest::newRow("this year") << Preset::ThisYear << 2026 << -1 << QDateTime() << QDateTime()
                                   << S::date_filter_this_year();
        QTest::newRow("last year") << Preset::LastYear << 2025 << -1 << QDateTime() << QDateTime()
                                   << S::date_filter_last_year();
        // From 2026 the range covers last year and this one, 1 January 2025 to 31 December 2026.
        // The title is written out because data functions run before init(), when the fake clock
        // is not there yet.
        QTest::newRow("two years") << Preset::TwoYears << -1 << -1 << day(2025, 1, 1) << day(2026, 12, 31)
                                   << QStringLiteral("2025 ~ 2026");
        QTest::newRow("all") << Preset::All << -1 << -1 << QDateTime() << QDateTime() << S::all();
    }
    void presetsCallBackAtOnce()
    {
        QFETCH(Preset, preset);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, title);
        Host host;
        QList<DateFilter> handed;
        // June 2024 matches no preset when today is in January 2026, so the panel starts with no
        // chip selected and any selection seen later comes from the tap.
        const DateFilter owner = DateFilter::create(2024, 6);
        auto* panel = host.hold(new DateFilterPanel([&](const DateFilter& f) { handed << f; }, owner));
        QVERIFY(selectedPresets(*panel).isEmpty());
        panel->presetChip(preset)->click();
        // Checked without waiting: the callback must have run by the time click() returns. Only
        // the look of the chips gets time to follow.
        QCOMPARE(handed.size(), 1);
        const DateFilter& f = handed.first();
        QCOMPARE(f.year, year);
        QCOMPARE(f.month, month);
        // A missing bound becomes an invalid date, which equals the invalid date in the table.
        QCOMPARE(f.start.value_or(QDateTime()), start);
        QCOMPARE(f.end.value_or(QDateTime()), end);
        QCOMPARE(f.getTitle(), title);
        QTRY_COMPARE(selectedPresets(*panel), QList<Preset>{preset});
        // The tap changes the panel's own working filter; the one it was built from still reads
        // June 2024.
        QCOMPARE(owner.year, 2024);
        QCOMPARE(owner.month, 6);
    }

    void presetLabelOfTwoYears()
    {
        QCOMPARE(DatePreset::label(Preset::TwoYears), QStringLiteral("2025 ~ 2026"));
    }

    void decemberFilterSelectsLastMonth()
    {
        Host host;
        // The filter holds just a year and a month. The panel recognizes it as a preset by
        // comparing it with the clock, where the month before January 2026 is December 2025.
        auto* panel = host.hold(new DateFilterPanel({}, DateFilter::create(2025, 12)));
        QCOMPARE(selectedPresets(*panel), QList<Preset>{Preset::LastMonth});
    }

    void startPickOnTwoYearsDropsTheEnd()
    {
        Host host;
        QList<DateFilter> handed;
        auto* panel = host.hold(new DateFilterPanel([&](const DateFilter& f) { handed << f; }, DateFilter()));
        panel->presetChip(Preset::TwoYears)->click();
        QCOMPARE(handed.size(), 1);
        QTRY_VERIFY(panel->startChip());
        // The two-year range is no custom range: its dates are not on the chips.
        QCOMPARE(panel->startChip()->text(), S::common_start_date());

        pick(host.window.get(), panel->startChip(), day(2025, 3, 1));
        // Still the one call made by the preset: a custom date is kept in the panel until it is
        // confirmed.
        QCOMPARE(handed.size(), 1);
        QTRY_COMPARE(panel->startChip()->text(), DateTimeExtension::formattedDate(day(2025, 3, 1)));
        QVERIFY(panel->startChip()->isSelected());
        QCOMPARE(panel->endChip()->text(), S::common_end_date());
        // If the preset's end stayed, the pick would give 1 March 2025 to 31 December 2026, a
        // range the user never chose, and it could be confirmed at once.
        QVERIFY(!panel->state().working()->end);
        QVERIFY(!panel->confirmChip());
        QVERIFY(selectedPresets(*panel).isEmpty());

        pick(host.window.get(), panel->endChip(), day(2025, 3, 31));
        QCOMPARE(handed.size(), 1);
        // The second date completes the range, which brings up the confirm chip; tapping it makes
        // the second call.
        QTRY_VERIFY(panel->confirmChip());
        panel->confirmChip()->click();
        QCOMPARE(handed.size(), 2);
        QVERIFY(handed.last().isRangeFilter());
        QCOMPARE(*handed.last().start, day(2025, 3, 1));
        QCOMPARE(*handed.last().end, day(2025, 3, 31));
        // The two-year preset is also stored as a start and an end, yet it is titled by its years.
        // A picked range has to get the custom title instead.
        QCOMPARE(handed.last().getTitle(), S::date_title_custom());
    }

    void endPickOnTwoYearsDropsTheStart()
    {
        // The mirror case: picking 1 February 2026 as the end drops the preset's start of 1
        // January 2025, and with one date left there is nothing to confirm.
        DateFilterState state(DateFilter().convertThis2Year());
        state.pickEnd(day(2026, 2, 1));
        QVERIFY(!state.working()->start);
        QCOMPARE(*state.working()->end, day(2026, 2, 1));
        QVERIFY(!state.canConfirm());
    }

    void pickWithoutPeriodStartsFromThisMonth()
    {
        DateFilterState state(std::nullopt);
        QVERIFY(!state.working());
        // Without an end date the picker starts from today, cut to midnight although the clock
        // says 10:00.
        QCOMPARE(state.endPickerDate(), day(2026, 1, 15));
        state.pickEnd(QDateTime(QDate(2026, 1, 20), QTime(17, 30)));
        QVERIFY(state.working());
        // The pick leaves the year at -1, so the filter is not a year and a date bound at the same
        // time.
        QCOMPARE(state.working()->year, -1);
        QVERIFY(!state.working()->start);
        // Only the day counts.
        QCOMPARE(*state.working()->end, day(2026, 1, 20));
        QCOMPARE(state.startLabel(), S::common_start_date());
        QCOMPARE(state.endLabel(), DateTimeExtension::formattedDate(day(2026, 1, 20)));
    }

    void pickKeepsTheOtherDate()
    {
        DateFilter range;
        // Start and end are both set, as with the two-year preset, but this is a custom range, so
        // a new start leaves the end alone: 1 to 31 May becomes 10 to 31 May and can be confirmed
        // straight away.
        range.setTimeRangeFilter(day(2025, 5, 1), day(2025, 5, 31));
        DateFilterState state(range);
        QCOMPARE(state.startPickerDate(), day(2025, 5, 1));
        state.pickStart(day(2025, 5, 10));
        QCOMPARE(*state.working()->start, day(2025, 5, 10));
        QCOMPARE(*state.working()->end, day(2025, 5, 31));
        QVERIFY(state.canConfirm());
    }

    void reversedRangeIsHandedOver()
    {
        Host host;
        QList<DateFilter> handed;
        auto* panel = host.hold(new DateFilterPanel([&](const DateFilter& f) { handed << f; }, DateFilter()));
        // The start lies a month after the end. The panel neither swaps the dates nor refuses
        // them, so whoever receives the filter must expect a start later than the end.
        pick(host.window.get(), panel->startChip(), day(2025, 8, 1));
        QTRY_VERIFY(panel->endChip());
        pick(host.window.get(), panel->endChip(), day(2025, 7, 1));
        QTRY_VERIFY(panel->confirmChip());
        panel->confirmChip()->click();
        QCOMPARE(handed.size(), 1);
        QCOMPARE(*handed.first().start, day(2025, 8, 1));
        QCOMPARE(*handed.first().end, day(2025, 7, 1));
        QVERIFY(handed.first().getStartDayInSec() > handed.first().getEndDayInSec());
    }

    void cancelledPickChangesNothing()
    {
        Host host;
        auto* panel = host.hold(new DateFilterPanel({}, DateFilter::create(2025, 12)));
        // Opened by hand, since pick() would confirm the dialog.
        panel->startChip()->click();
        CupertinoDatePickerContent* dialog = nullptr;
        QTRY_VERIFY((dialog = host.window->findChild<CupertinoDatePickerContent*>()) != nullptr);
        // The dialog opens on today: the month filter has no start date.
        QCOMPARE(dialog->date().date(), QDate(2026, 1, 15));
        // A date far from the filter's own, so that it would show in the checks below if cancel()
        // let it through.
        dialog->setDate(day(2020, 1, 1));
        dialog->cancel();
        QTRY_VERIFY(!host.window->findChild<CupertinoDatePickerContent*>());
        QCOMPARE(panel->state().working()->year, 2025);
        QCOMPARE(panel->state().working()->month, 12);
        QCOMPARE(selectedPresets(*panel), QList<Preset>{Preset::LastMonth});
    }

    void clearIconFollowsTheBounds_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<bool>("shown");
        // The two bounds treat zero differently: a minimum of 0 is a bound and shows the icon, a
        // maximum of 0 is not. Text made of spaces counts as empty.
        QTest::newRow("both empty") << QString() << QString() << false;
        QTest::newRow("minimum 0") << QStringLiteral("0") << QString() << true;
        QTest::newRow("maximum 0") << QString() << QStringLiteral("0") << false;
        QTest::newRow("maximum 5") << QString() << QStringLiteral("5") << true;
        QTest::newRow("blank minimum") << QStringLiteral("   ") << QString() << false;
    }
    void clearIconFollowsTheBounds()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(bool, shown);
        Host host;
        auto* panel = host.hold(new MoreFilterPanel({}));
        QVERIFY(panel->clearButton()->isHidden());
        // setText() emits textChanged but not textEdited, so the icon has to follow changes made
        // by code as well as typing.
        panel->minField()->setText(min);
        panel->maxField()->setText(max);
        // isHidden() reports whether the button itself was hidden, whatever the state of the
        // windows around it.
        QCOMPARE(!panel->clearButton()->isHidden(), shown);
        if (!shown)
            return;
        panel->clearButton()->click();
        QVERIFY(panel->clearButton()->isHidden());
        QVERIFY(panel->minField()->text().isEmpty());
        QVERIFY(panel->maxField()->text().isEmpty());
        // Clearing brings the amounts back to -1, the value for no bound; 0 would be a real
        // minimum.
        QCOMPARE(panel->state().money().min, -1.0);
        QCOMPARE(panel->state().money().max, -1.0);
    }

    void typedClearIcon()
    {
        Host host;
        auto* panel = host.hold(new MoreFilterPanel({}));
        panel->minField()->setFocus();
        // Goes through real key and mouse events, unlike the table test above, which sets the text
        // and calls click().
        QTest::keyClicks(panel->minField(), QStringLiteral("0"));
        QVERIFY(!panel->clearButton()->isHidden());
        QTest::mouseClick(panel->clearButton(), Qt::LeftButton);
        QVERIFY(panel->clearButton()->isHidden());
        // Clearing also ends the typing: the field does not keep the focus.
        QVERIFY(!panel->minField()->hasFocus());
    }

    void confirmChecksTheRange_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<double>("handedMin");
        QTest::addColumn<double>("handedMax");
        QTest::addColumn<bool>("cleared");
        // With 50 over 20 the panel drops both amounts and empties the fields, but still calls
        // back, with -1 for each bound. Equal amounts are a valid range and stay.
        QTest::newRow("reversed") << QStringLiteral("50") << QStringLiteral("20") << -1.0 << -1.0 << true;
        QTest::newRow("minimum only") << QStringLiteral("20") << QString() << 20.0 << -1.0 << false;
        QTest::newRow("maximum only") << QString() << QStringLiteral("30") << -1.0 << 30.0 << false;
        QTest::newRow("equal") << QStringLiteral("20") << QStringLiteral("20") << 20.0 << 20.0 << false;
        // A zero maximum is no bound, so the pair is not reversed.
        QTest::newRow("minimum over a zero maximum")
            << QStringLiteral("5") << QStringLiteral("0") << 5.0 << 0.0 << false;
        QTest::newRow("unreadable counts as 0") << QStringLiteral("x") << QString() << 0.0 << -1.0 << false;
        QTest::newRow("decimals") << QStringLiteral("12.5") << QStringLiteral("99.99") << 12.5 << 99.99
                                  << false;
    }
    void confirmChecksTheRange()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(double, handedMin);
        QFETCH(double, handedMax);
        QFETCH(bool, cleared);
        Host host;
        MoreResult got;
        auto* panel = host.hold(new MoreFilterPanel([&](const MoreFilterState::Result& r) {
            got.value = r;
            ++got.calls;
        }));
        panel->minField()->setText(min);
        panel->maxField()->setText(max);
        panel->confirmButton()->click();
        QCOMPARE(got.calls, 1);
        // QCOMPARE allows for rounding in doubles, so 99.99 read from text need not match to the
        // last bit.
        QCOMPARE(got.value.money.min, handedMin);
        QCOMPARE(got.value.money.max, handedMax);
        // Both fields are empty after a confirm only if they were cleared or nothing was typed. In
        // the "minimum only" row the maximum is empty but the minimum still shows 20, so both
        // sides are false.
        QCOMPARE(panel->minField()->text().isEmpty() && panel->maxField()->text().isEmpty(),
                 cleared || (min.isEmpty() && max.isEmpty()));
        if (cleared)
            QVERIFY(panel->clearButton()->isHidden());
    }

    void oneTypeAtATime()
    {
        Host host;
        MoreResult got;
        auto* panel = host.hold(new MoreFilterPanel([&](const MoreFilterState::Result& r) {
            got.value = r;
            ++got.calls;
        }));
        // Code -1 is the chip for all types, selected as long as no single type is chosen.
        QVERIFY(panel->chip(QStringLiteral("type"), -1)->isSelected());
        panel->chip(QStringLiteral("type"), 0)->click();
        QTRY_VERIFY(panel->chip(QStringLiteral("type"), 0)->isSelected());
        panel->chip(QStringLiteral("type"), 1)->click();
        QTRY_VERIFY(panel->chip(QStringLiteral("type"), 1)->isSelected());
        QVERIFY(!panel->chip(QStringLiteral("type"), 0)->isSelected());
        QVERIFY(!panel->chip(QStringLiteral("type"), -1)->isSelected());
        // types() is a list, but a tap replaces its content: after 0 and then 1 it holds just 1.
        QCOMPARE(panel->state().types().types(), QList<int>{1});
        panel->chip(QStringLiteral("type"), MoreFilterState::kLoanDebt)->click();
        // No wait is needed after the tap, as the confirm has to hand over the new type whether or
        // not the chips have been redrawn.
        panel->confirmButton()->click();
        QCOMPARE(got.calls, 1);
        QCOMPARE(got.value.types.types(), QList<int>{MoreFilterState::kLoanDebt});
        panel->chip(QStringLiteral("type"), -1)->click();
        QCOMPARE(panel->state().types().types(), QList<int>{-1});
        // The owner's copy does not follow later taps.
        QCOMPARE(got.value.types.types(), QList<int>{MoreFilterState::kLoanDebt});
    }

    void typeChipsInOrder()
    {
        QList<int> codes;
        QStringList labels;
        for (const MoreFilterState::Choice& c : MoreFilterState::typeChoices()) {
            codes << c.code;
            labels << c.label;
        }
        // The order is fixed by hand and not by number, as 21 comes before 20. Codes and labels
        // are matched by position, so a new type needs an entry at the same place in both lists.
        // The outer parentheses keep the commas from splitting the macro's arguments.
        QCOMPARE(codes, (QList<int>{-1, 0, 1, 2, 3, 5, 21, 20, 679}));
        QCOMPARE(labels,
                 (QStringList{S::all(), S::spend(), S::income(), S::tranfser(), S::tranfser_credit_simple(),
                              S::baoxiao(), S::ed_baoxiao(), S::refund(), S::zhaiwu_loan_debt()}));
    }

    void otherChoicesAreHandedOver()
    {
        Host host;
        MoreResult got;
        auto* panel = host.hold(new MoreFilterPanel([&](const MoreFilterState::Result& r) {
            got.value = r;
            ++got.calls;
        }));
        panel->chip(QStringLiteral("image"), 1)->click();
        panel->chip(QStringLiteral("source"), 120)->click();
        // The chips of this group are separate switches, not one choice among several. The first
        // turns withoutAsset on; the second starts out on, so its tap turns includeSubCategories
        // off.
        panel->chip(QStringLiteral("other"), 0)->click();
        panel->chip(QStringLiteral("other"), 1)->click();
        QTRY_VERIFY(panel->chip(QStringLiteral("source"), 120)->isSelected());
        QVERIFY(panel->chip(QStringLiteral("image"), 1)->isSelected());
        QVERIFY(!panel->chip(QStringLiteral("image"), -1)->isSelected());
        QVERIFY(panel->chip(QStringLiteral("other"), 0)->isSelected());
        QVERIFY(!panel->chip(QStringLiteral("other"), 1)->isSelected());
        panel->confirmButton()->click();
        QCOMPARE(got.calls, 1);
        QCOMPARE(got.value.image.image, 1);
        QCOMPARE(got.value.source.source, 120);
        QVERIFY(got.value.withoutAsset);
        QVERIFY(!got.value.includeSubCategories);
    }

    void resetRestoresWithoutCallback()
    {
        Host host;
        int calls = 0;
        auto* panel = host.hold(new MoreFilterPanel([&](const MoreFilterState::Result&) { ++calls; }));
        // Moves an amount, a type, the image choice and a switch away from their defaults, so that
        // the reset has something to undo in each.
        panel->minField()->setText(QStringLiteral("10"));
        panel->chip(QStringLiteral("type"), 2)->click();
        panel->chip(QStringLiteral("image"), 0)->click();
        panel->chip(QStringLiteral("other"), 1)->click();
        panel->resetButton()->click();
        // A reset stays inside the panel; the owner hears of it only with the next confirm.
        QCOMPARE(calls, 0);
        QVERIFY(panel->minField()->text().isEmpty());
        QVERIFY(panel->clearButton()->isHidden());
        QCOMPARE(panel->state().money().min, -1.0);
        QCOMPARE(panel->state().types().types(), QList<int>{-1});
        QCOMPARE(panel->state().image(), -1);
        QCOMPARE(panel->state().source(), -1);
        QVERIFY(panel->state().includeSubCategories());
        QTRY_VERIFY(panel->chip(QStringLiteral("type"), -1)->isSelected());
        QVERIFY(panel->chip(QStringLiteral("image"), -1)->isSelected());
        // This switch is on by default, so the reset selects it again after the tap above had
        // turned it off.
        QVERIFY(panel->chip(QStringLiteral("other"), 1)->isSelected());
    }

    void panelFadesOnlyWithAnAnimation()
    {
        Host host;
        auto* panel = host.hold(new MoreFilterPanel({}));
        QVERIFY(!panel->hasAnimation());
        panel->setOpen(true);
        // Without an animation the panel is fully opaque as soon as it opens, so no wait is
        // needed.
        QCOMPARE(panel->opacity(), 1.0);
        QVariantAnimation slide;
        panel->setAnimation(&slide);
        // Attaching an animation must not by itself start a fade. From here on closing and opening
        // change the opacity, which is why the checks below wait for 0 and then for 1.
        QCOMPARE(panel->opacity(), 1.0);
        panel->setOpen(false);
        QTRY_COMPARE(panel->opacity(), 0.0);
        panel->setOpen(true);
        QTRY_COMPARE(panel->opacity(), 1.0);
    }
};

ZV_TEST_MAIN(TestSearchFilterPanels)
#include "tst_search_filter_panels.moc"
