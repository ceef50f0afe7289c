/*
 * Drives the month chooser, the year chooser, their cells, the arrow button and the Monthly/Annual
 * title switch through simulated taps, and checks what they show and report. A test usually builds
 * a Window, opens a picker in a sheet over its page, taps cells and then reads the filters or
 * dates its callback collected. The clock is fixed at 10 June 2025 for each test, so expected
 * values that depend on today follow from that date. Account, book and key-value state is shared
 * between tests, so it is set up before and reset after each one.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/book.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "ui/book/book_submit_page.h"
#include "ui/kit/display/exclude_semantics.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/picker/date_picker_title_widget.h"
#include "ui/kit/picker/month_switch_arrow_button.h"
#include "ui/kit/picker/zv_date_picker_item_widget.h"
#include "ui/kit/picker/zv_month_picker.h"
#include "ui/kit/picker/zv_year_picker.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

// Used both to sign in and as the second argument of each Book, so the signed-in user and the book
// carry the same id.
const QString kUid = QStringLiteral("700");

/// A window of the given size holding a page stack.
struct Window
{
    // The default size is the phone case; tests that need the desktop behaviour pass 1280 x 800. A
    // failed QVERIFY here returns from the constructor only, so the test is marked as failed but
    // its body still runs on.
    explicit Window(QSize size = QSize(400, 860))
    {
        auto* layout = new QVBoxLayout(&widget);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new QLabel(QStringLiteral("page"));
        navigator = new PageNavigator(page, &widget);
        layout->addWidget(navigator);
        widget.resize(size);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
    }
    QWidget widget;
    // Neither pointer owns its object. Adding the navigator to the layout makes it a child of the
    // widget above, so it is destroyed along with the window.
    QLabel* page = nullptr;
    PageNavigator* navigator = nullptr;
};

/// What the chooser reported, and whether its sheet was already closed then.
struct Report
{
    // The two lists run in parallel: each callback appends one entry to both, so index 0 of one
    // belongs to index 0 of the other.
    QList<DateFilter> filters;
    QList<bool> sheetClosedThen;
};

// Opens the month chooser in a sheet over the window's page and returns the picker, optionally
// handing out the sheet as well. The callback keeps a reference to the report, so the report must
// outlive any tap on the picker.
ZVMonthPicker* openMonthPicker(Window& w, const MonthPickerParams& params, Report& report,
                               QPointer<ModalOverlay>* sheetOut = nullptr)
{
    ZVMonthPicker* picker = nullptr;
    // The callback is created inside the builder, before openSheet has returned the sheet it needs
    // to look at. The shared holder bridges that gap: the callback keeps a copy of it, and it is
    // filled right after the sheet exists.
    auto sheetHolder = std::make_shared<QPointer<ModalOverlay>>();
    ModalOverlay* sheet = openSheet(w.page, [&](QWidget*) {
        picker = buildChooseMonthSheet(
            params.year, params.month,
            [&report, sheetHolder](const DateFilter& f) {
                report.filters.append(f);
                // A sheet that has already been deleted reads as null through the QPointer and
                // counts as closed, so the check holds whether closing deletes it at once or
                // later.
                report.sheetClosedThen.append(!*sheetHolder || (*sheetHolder)->isClosed());
            },
            params.fullYearText, params.lastYear, params.showRangeConfig);
        return picker;
    });
    *sheetHolder = sheet;
    if (sheetOut)
        *sheetOut = sheet;
    return picker;
}

// Finds a cell by its dynamic "year" property and not by its position, since the first row depends
// on the newest year listed. A cell without that property reads as 0 and never matches a real
// year. Returns null when the year is not in the column.
ZVDatePickerItemWidget* yearCell(ZVMonthPicker* picker, int year)
{
    for (ZVDatePickerItemWidget* cell : picker->yearCells()) {
        if (cell->property("year").toInt() == year)
            return cell;
    }
    return nullptr;
}

/// Indexes of the selected cells among the month cells (12 = the whole year).
QList<int> selectedMonthCells(ZVMonthPicker* picker)
{
    // Indexes are zero-based while months count from 1, so March comes back as 2. Returning a list
    // and not a single index lets the tests also prove that nothing, or nothing else, is selected.
    QList<int> out;
    for (int i = 0; i < picker->monthCells().size(); ++i) {
        if (picker->monthCells()[i]->isSelected())
            out.append(i);
    }
    return out;
}

// Without a range the book keeps its default config, which is the calendar-month case. With one,
// such as "m20", the config is built from that string.
Book bookStartingOn(qint64 id, std::optional<QString> range)
{
    Book book(id, kUid);
    book.name = QStringLiteral("Household");
    if (range)
        book.config = BookConfig(range);
    return book;
}

} // namespace

class TestMonthYearPickers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Several expected texts are written out in English, such as "Mar 20 ~ Apr 19", so the locale
    // is fixed once before any test runs.
    void initTestCase()
    {
        S::load(AppLocale(QStringLiteral("en")));
        BookSubmitPage::install();
    }

    // Qt Test calls this before every data row as well as every plain test, so each row gets a
    // fresh folder, no signed-in user and the same time: 10 June 2025, 09:00 local.
    void init()
    {
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("pickers")));
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        m_clock = std::make_unique<FakeClock>(localDateTime(2025, 6, 10, 9).toMSecsSinceEpoch());
    }
    // Undoes init in an order that leaves the key-value store open until the managers have been
    // reset and the event bus cleared.
    void cleanup()
    {
        m_clock.reset();
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        EventBus::eventBus().clear();
        KV::close();
    }

    // The column runs from the newest year down to 1990, both included, so the row count is newest
    // - 1989: 2030 gives 41, 2027 gives 38 and 1990 gives 1.
    void yearColumn_data()
    {
        QTest::addColumn<std::optional<int>>("lastYear");
        QTest::addColumn<int>("newest");
        QTest::addColumn<int>("rows");
        QTest::newRow("lastYear 2030") << std::optional<int>(2030) << 2030 << 41;
        QTest::newRow("current year + 2") << std::optional<int>() << 2027 << 38;
        // The picker is opened on 2024 here, a year outside the one-row column, so an opening year
        // that is not listed must not add a row.
        QTest::newRow("lastYear 1990") << std::optional<int>(1990) << 1990 << 1;
    }
    void yearColumn()
    {
        QFETCH(std::optional<int>, lastYear);
        QFETCH(int, newest);
        QFETCH(int, rows);
        Window w;
        Report report;
        ZVMonthPicker* picker = openMonthPicker(w, {.year = 2024, .month = 3, .lastYear = lastYear}, report);
        QVERIFY(picker);
        QCOMPARE(picker->yearCells().size(), rows);
        QCOMPARE(picker->yearCells().first()->text(), QString::number(newest));
        QCOMPARE(picker->yearCells().last()->text(), QStringLiteral("1990"));
        QCOMPARE(picker->state().years().size(), rows);
        // Opened at the top: the newest year shows.
        QCOMPARE(picker->yearColumn()->verticalScrollBar()->value(), 0);
    }

    // The height grows in steps of 52. Twelve months take six steps (312), the whole-year cell
    // adds one and the range entry adds one, so both together give 416. The range entry is not
    // counted among the month cells, which is why that row still has 12.
    void heightByRows_data()
    {
        QTest::addColumn<bool>("fullYear");
        QTest::addColumn<bool>("range");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("cells");
        QTest::newRow("months only") << false << false << 52 * 6 << 12;
        QTest::newRow("with the whole year") << true << false << 52 * 7 << 13;
        QTest::newRow("with the range entry") << false << true << 52 * 7 << 12;
        QTest::newRow("with both") << true << true << 52 * 8 << 13;
    }
    void heightByRows()
    {
        QFETCH(bool, fullYear);
        QFETCH(bool, range);
        QFETCH(int, height);
        QFETCH(int, cells);
        Window w;
        Report report;
        ZVMonthPicker* picker = openMonthPicker(
            w,
            {.year = 2024,
             .month = 3,
             .fullYearText = fullYear ? std::optional<QString>(S::budget_year()) : std::nullopt,
             .showRangeConfig = range},
            report);
        QCOMPARE(picker->height(), height);
        QCOMPARE(picker->monthCells().size(), cells);
        // The range entry is null, not merely hidden, when it was not asked for.
        QCOMPARE(picker->rangeEntry() != nullptr, range);
        QCOMPARE(picker->monthCells()[0]->text(), QStringLiteral("1"));
        QCOMPARE(picker->monthCells()[11]->text(), QStringLiteral("12"));
        if (fullYear)
            QCOMPARE(picker->monthCells()[12]->text(), S::budget_year());
    }

    // Follows the normal path: a year tap only moves the selection inside the picker, and a month
    // tap then combines that year with the month, closes the sheet and reports.
    void yearTapThenMonthTap()
    {
        Window w;
        Report report;
        QPointer<ModalOverlay> sheet;
        ZVMonthPicker* picker =
            openMonthPicker(w, {.year = 2024, .month = 3, .lastYear = 2030}, report, &sheet);
        QCOMPARE(picker->yearCells().size(), 41);
        QCOMPARE(selectedMonthCells(picker), QList<int>{2});
        QVERIFY(yearCell(picker, 2024)->isSelected());

        QTest::mouseClick(yearCell(picker, 2019), Qt::LeftButton);
        // Selecting a year reports nothing and keeps the sheet.
        QVERIFY(report.filters.isEmpty());
        QVERIFY(sheet && !sheet->isClosed());
        QVERIFY(yearCell(picker, 2019)->isSelected());
        QVERIFY(!yearCell(picker, 2024)->isSelected());
        // The highlighted month belongs to the opening year, March 2024, so moving to 2019 leaves
        // no month selected.
        QVERIFY(selectedMonthCells(picker).isEmpty());

        // Index 10 is November, reported as month 11.
        QTest::mouseClick(picker->monthCells()[10], Qt::LeftButton);
        QCOMPARE(report.filters.size(), 1);
        QVERIFY(report.filters[0].isMonthFilter());
        QCOMPARE(report.filters[0].year, 2019);
        QCOMPARE(report.filters[0].month, 11);
        QCOMPARE(report.sheetClosedThen, QList<bool>{true});
    }

    // The picker remembers the year and month it was opened with: visiting 2020 clears the
    // highlight, and returning to 2024 brings March back.
    void backToOpeningYearSelectsAgain()
    {
        Window w;
        Report report;
        ZVMonthPicker* picker = openMonthPicker(w, {.year = 2024, .month = 3}, report);
        QTest::mouseClick(yearCell(picker, 2020), Qt::LeftButton);
        QVERIFY(selectedMonthCells(picker).isEmpty());
        QTest::mouseClick(yearCell(picker, 2024), Qt::LeftButton);
        QCOMPARE(selectedMonthCells(picker), QList<int>{2});
    }

    // Month 0 stands for the whole year and selects the extra cell at index 12. As with months,
    // the highlight goes when another year is chosen, and tapping the cell then reports a year
    // filter for 2022.
    void wholeYearCell()
    {
        Window w;
        Report report;
        ZVMonthPicker* picker =
            openMonthPicker(w, {.year = 2021, .month = 0, .fullYearText = S::budget_year()}, report);
        QCOMPARE(selectedMonthCells(picker), QList<int>{12});
        QTest::mouseClick(yearCell(picker, 2022), Qt::LeftButton);
        QVERIFY(selectedMonthCells(picker).isEmpty());
        QTest::mouseClick(picker->monthCells()[12], Qt::LeftButton);
        QCOMPARE(report.filters.size(), 1);
        QVERIFY(report.filters[0].isYearFilter());
        QCOMPARE(report.filters[0].year, 2022);
        QCOMPARE(report.sheetClosedThen, QList<bool>{true});
    }

    void monthTapInOpeningYear()
    {
        Window w;
        Report report;
        ZVMonthPicker* picker =
            openMonthPicker(w, {.year = 2021, .month = 0, .fullYearText = S::budget_year()}, report);
        QTest::mouseClick(picker->monthCells()[2], Qt::LeftButton);
        QCOMPARE(report.filters.size(), 1);
        // The value is the year and the one-based month without padding, so cell 2 in 2021 gives
        // "2021,3".
        QCOMPARE(report.filters[0].getValue(), QStringLiteral("2021,3"));
    }

    // Because the first sheet closes before the callback runs, a sheet opened from inside the
    // callback must survive and end up on top, not be closed along with the first.
    void callbackMayOpenAnotherSheet()
    {
        Window w(QSize(1280, 800));
        QPointer<ModalOverlay> second;
        ModalOverlay* first = openSheet(w.page, [&](QWidget*) {
            return buildChooseMonthSheet(2024, 3, [&](const DateFilter&) {
                second = openSheet(w.page, [](QWidget*) { return new QLabel(QStringLiteral("next")); });
            });
        });
        auto* picker = first->findChild<ZVMonthPicker*>();
        QVERIFY(picker);
        QTest::mouseClick(picker->monthCells()[4], Qt::LeftButton);
        QVERIFY(first->isClosed());
        QVERIFY(second && !second->isClosed());
        QCOMPARE(ModalOverlay::topOf(w.page), second.data());
    }

    // Only a monthly start day produces dates; being signed out, having no range and the "y"
    // option all fall back to the fixed text. The period ends the day before the next one starts,
    // so "m20" in March gives Mar 20 to Apr 19, and in December it runs into January.
    void rangeEntryText_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<std::optional<QString>>("range");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("text");
        const QString custom = QStringLiteral("Custom Start Date");
        QTest::newRow("signed out") << false << std::optional<QString>() << 3 << custom;
        QTest::newRow("calendar months") << true << std::optional<QString>() << 3 << custom;
        QTest::newRow("year option") << true << std::optional<QString>(QStringLiteral("y")) << 3 << custom;
        QTest::newRow("20th, March") << true << std::optional<QString>(QStringLiteral("m20")) << 3
                                     << QStringLiteral("Mar 20 ~ Apr 19");
        QTest::newRow("5th, January")
            << true << std::optional<QString>(QStringLiteral("m5")) << 1 << QStringLiteral("Jan 5 ~ Feb 4");
        QTest::newRow("20th, December") << true << std::optional<QString>(QStringLiteral("m20")) << 12
                                        << QStringLiteral("Dec 20 ~ Jan 19");
    }
    void rangeEntryText()
    {
        QFETCH(bool, signedIn);
        QFETCH(std::optional<QString>, range);
        QFETCH(int, month);
        QFETCH(QString, text);
        // The signed-out row skips both steps. Otherwise the user is signed in first and the book
        // is made current after that, before the picker is built.
        if (signedIn) {
            QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
            QVERIFY(BookManager::instance().switchBook(bookStartingOn(8, range), false));
        }
        Window w;
        Report report;
        ZVMonthPicker* picker =
            openMonthPicker(w, {.year = 2024, .month = month, .showRangeConfig = true}, report);
        QCOMPARE(picker->rangeText(), text);
    }

    void rangeEntryFollowsTheSelectedYear()
    {
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
        // Day 31 is chosen because February lacks it. In 2023, with 28 days, it lands three days
        // into March; in 2024, with 29, two days in. March does have a 31st, so the period ends on
        // 30 March in both years.
        QVERIFY(BookManager::instance().switchBook(bookStartingOn(8, QStringLiteral("m31")), false));
        Window w;
        Report report;
        ZVMonthPicker* picker =
            openMonthPicker(w, {.year = 2023, .month = 2, .showRangeConfig = true}, report);
        // 31 February rolls into March; a leap year rolls one day less.
        QCOMPARE(picker->rangeText(), QStringLiteral("Mar 3 ~ Mar 30"));
        QTest::mouseClick(yearCell(picker, 2024), Qt::LeftButton);
        QCOMPARE(picker->rangeText(), QStringLiteral("Mar 2 ~ Mar 30"));
    }

    // The window size alone decides how the editor appears, so the two rows differ in nothing
    // else.
    void rangeEntryOpensTheBookEditor_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("asSheet");
        QTest::newRow("desktop: a sheet") << QSize(1280, 800) << true;
        QTest::newRow("phone: a pushed page") << QSize(400, 860) << false;
    }
    void rangeEntryOpensTheBookEditor()
    {
        QFETCH(QSize, window);
        QFETCH(bool, asSheet);
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
        QVERIFY(BookManager::instance().switchBook(bookStartingOn(8, QStringLiteral("m20")), false));
        Window w(window);
        Report report;
        QPointer<ModalOverlay> sheet;
        ZVMonthPicker* picker =
            openMonthPicker(w, {.year = 2024, .month = 3, .showRangeConfig = true}, report, &sheet);
        picker->rangeEntry()->tap();
        // This reads the sheet through its pointer right after the tap, so the sheet must be
        // closed by then but not yet deleted.
        QVERIFY(sheet->isClosed());
        QVERIFY(report.filters.isEmpty());
        BookSubmitPage* editor = nullptr;
        if (asSheet) {
            ModalOverlay* top = ModalOverlay::topOf(w.page);
            // The editor must sit in a new sheet, not in the month chooser's old one, and the page
            // stack must stay at its single root page. On the phone the stack grows to two
            // instead.
            QVERIFY(top && top != sheet);
            editor = top->findChild<BookSubmitPage*>();
            QCOMPARE(w.navigator->depth(), 1);
        } else {
            QCOMPARE(w.navigator->depth(), 2);
            editor = qobject_cast<BookSubmitPage*>(w.navigator->top());
        }
        QVERIFY(editor);
        QVERIFY(editor->editBook());
        // The editor must open on the current book, the one with id 8, and not on an empty form
        // for a new book.
        QCOMPARE(editor->editBook()->bookid, qint64(8));
    }

    // The list runs from the newest year down to 1990: 2035 gives 46 years, 2023 gives 34 and 2000
    // gives 11. Cells match the years, but never fall below 18, so the last row has 7 filler
    // cells.
    void yearPicker_data()
    {
        QTest::addColumn<std::optional<QDate>>("lastDate");
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<int>("newest");
        QTest::addColumn<int>("years");
        QTest::addColumn<int>("cells");
        QTest::newRow("no lastDate: current + 10")
            << std::optional<QDate>() << QDate(2021, 11, 30) << 2035 << 46 << 46;
        QTest::newRow("lastDate 2023")
            << std::optional<QDate>(QDate(2023, 12, 31)) << QDate(2023, 7, 15) << 2023 << 34 << 34;
        QTest::newRow("lastDate 2000: still 18 cells")
            << std::optional<QDate>(QDate(2000, 5, 1)) << QDate(1995, 2, 3) << 2000 << 11 << 18;
    }
    void yearPicker()
    {
        QFETCH(std::optional<QDate>, lastDate);
        QFETCH(QDate, selected);
        QFETCH(int, newest);
        QFETCH(int, years);
        QFETCH(int, cells);
        Window w;
        QList<QDate> picked;
        showYearPicker(
            w.page, [&](const QDate& d) { picked.append(d); }, lastDate, selected);
        ModalOverlay* sheet = ModalOverlay::topOf(w.page);
        QVERIFY(sheet);
        auto* picker = sheet->findChild<ZVYearPicker*>();
        QVERIFY(picker);
        QCOMPARE(picker->years().size(), years);
        QCOMPARE(picker->years().first(), newest);
        QCOMPARE(picker->years().last(), 1990);
        QCOMPARE(picker->cells().size(), cells);
        // The box keeps this height for 18 cells as well as for 46; longer lists scroll.
        QCOMPARE(picker->scrollBox()->height(), 312);
        QCOMPARE(picker->titleLabel()->text(), S::kit_select_year());
        // It opens on the selected year: that cell lies wholly in the box.
        QScrollArea* box = picker->scrollBox();
        ZVDatePickerItemWidget* chosen = picker->selectedCell();
        QVERIFY(chosen);
        // Retries while events are processed, since the scroll position may settle only after
        // layout. The row alignment check below relies on this wait having finished.
        QTRY_VERIFY(box->viewport()->rect().contains(
            QRect(chosen->mapTo(box->viewport(), QPoint(0, 0)), chosen->size())));
        // The box starts at the top of a row: no row of years is cut in half.
        QCOMPARE(box->verticalScrollBar()->value() % ZVYearPicker::kRowHeight, 0);
        // The cells past the listed years are empty and inert.
        for (int i = years; i < cells; ++i) {
            QVERIFY(picker->cells()[i]->text().isEmpty());
            QVERIFY(!picker->cells()[i]->isEnabled());
            QVERIFY(isSemanticsExcluded(picker->cells()[i]));
        }
        int selectedCount = 0;
        for (ZVDatePickerItemWidget* cell : picker->cells()) {
            selectedCount += cell->isSelected() ? 1 : 0;
            // The current year is marked independently of the selection. Only the first row lists
            // 2025; in the other two no cell may be marked as current.
            QCOMPARE(cell->isCurrent(), cell->text() == QStringLiteral("2025"));
            if (cell->isSelected())
                QCOMPARE(cell->text(), QString::number(selected.year()));
        }
        // The loop checks the text only of cells that are selected, so without this count it would
        // also pass with none selected.
        QCOMPARE(selectedCount, 1);
        // Picking a year gives the 1st of the selected date's month in it, after the sheet closed.
        const int index = picker->years().indexOf(1995);
        QTest::mouseClick(picker->cells()[index], Qt::LeftButton);
        QCOMPARE(picked, QList<QDate>{QDate(1995, selected.month(), 1)});
        QVERIFY(sheet->isClosed());
    }

    // The day is dropped and the month kept: 30 November 2021 with 2018 picked becomes 1 November
    // 2018.
    void yearPickerDoneCase()
    {
        Window w;
        QDate picked;
        showYearPicker(
            w.page, [&](const QDate& d) { picked = d; }, std::nullopt, QDate(2021, 11, 30));
        auto* picker = ModalOverlay::topOf(w.page)->findChild<ZVYearPicker*>();
        QTest::mouseClick(picker->cells()[picker->years().indexOf(2018)], Qt::LeftButton);
        QCOMPARE(picked, QDate(2018, 11, 1));
    }

    // The color column names a role and not a value, because the secondary color comes from the
    // current theme. The rows fix the precedence: disabled beats current, while selected and
    // current share one color.
    void cellLooks_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("current");
        QTest::addColumn<QString>("color"); // secondary, faint, plain
        QTest::newRow("selected wins over current") << true << false << true << "secondary";
        QTest::newRow("current") << false << false << true << "secondary";
        QTest::newRow("disabled wins over current") << false << true << true << "faint";
        QTest::newRow("plain") << false << false << false << "plain";
    }
    void cellLooks()
    {
        QFETCH(bool, selected);
        QFETCH(bool, disabled);
        QFETCH(bool, current);
        QFETCH(QString, color);
        int taps = 0;
        ZVDatePickerItemWidget cell({.text = QStringLiteral("2024"),
                                     .isSelected = selected,
                                     .isDisabled = disabled,
                                     .isCurrent = current},
                                    [&taps] { ++taps; });
        cell.resize(100, 36);
        cell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        const QColor secondary = ThemeHelper::currentTheme().scheme.secondary;
        if (color == "secondary")
            QCOMPARE(cell.labelColor(), secondary);
        else if (color == "faint")
            QCOMPARE(qRound(cell.labelColor().alphaF() * 100), 38);
        else
            QCOMPARE(qRound(cell.labelColor().alphaF() * 100), 87);
        QTest::mouseClick(&cell, Qt::LeftButton);
        // A disabled cell swallows the tap and is also left out of the semantics; any other cell
        // reports exactly one tap, even when already selected.
        QCOMPARE(taps, disabled ? 0 : 1);
        QCOMPARE(isSemanticsExcluded(&cell), disabled);
        QCOMPARE(cell.isSelected(), selected); // a tap does not toggle the shown state
        QCOMPARE(cell.height(), 36);
    }

    // The first argument sets the direction. A button without a callback takes no focus and
    // ignores clicks, so the count stays at 1 after both are clicked, and disabling the active one
    // stops its callback too.
    void arrowButton()
    {
        int taps = 0;
        MonthSwitchArrowButton active(true, [&taps] { ++taps; });
        MonthSwitchArrowButton plain(false);
        active.show();
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QVERIFY(active.isLeft());
        QVERIFY(!plain.isLeft());
        QTest::mouseClick(&active, Qt::LeftButton);
        QTest::mouseClick(&plain, Qt::LeftButton);
        QCOMPARE(taps, 1);
        QVERIFY(!plain.hasTap());
        QCOMPARE(plain.focusPolicy(), Qt::NoFocus);
        active.setEnabled(false);
        QTest::mouseClick(&active, Qt::LeftButton);
        QCOMPARE(taps, 1);
        QCOMPARE(active.arrowColor(), ThemeHelper::currentTheme().disabledColor);
    }

    // Index 0 is Monthly and 1 is Annual. A year or month filter keeps its year, while a range or
    // all time falls back to 2025. Monthly takes the month from the clock, so August 2019 becomes
    // "2019,6" and not "2019,8".
    void titleSegments_data()
    {
        QTest::addColumn<QString>("filter"); // month, year, range, all
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("pick");
        QTest::addColumn<QString>("result");
        QTest::newRow("year filter, Monthly: its year, this month") << "year" << 1 << 0 << "2022,6";
        QTest::newRow("year filter, Annual") << "year" << 1 << 1 << "2022";
        QTest::newRow("month filter, Annual: its year") << "month" << 0 << 1 << "2019";
        QTest::newRow("month filter, Monthly: this month of its year") << "month" << 0 << 0 << "2019,6";
        QTest::newRow("range, Annual: this year") << "range" << 0 << 1 << "2025";
        QTest::newRow("range, Monthly: this month") << "range" << 0 << 0 << "2025,6";
        QTest::newRow("all time, Annual: this year") << "all" << 0 << 1 << "2025";
    }
    void titleSegments()
    {
        QFETCH(QString, filter);
        QFETCH(int, shown);
        QFETCH(int, pick);
        QFETCH(QString, result);
        // Left as constructed, this is the "all" case, which has no branch below.
        DateFilter given;
        if (filter == "year")
            given = DateFilter::newYearFilter(2022);
        else if (filter == "month")
            given = DateFilter::create(2019, 8);
        else if (filter == "range")
            given.setTimeRangeFilter(localDateTime(2024, 1, 5), localDateTime(2024, 2, 7));
        QList<DateFilter> reported;
        DatePickerTitleWidget title(given, [&](const DateFilter& f) { reported.append(f); });
        QCOMPARE(title.segments()->selectedIndex(), shown);
        QCOMPARE(title.segments()->items(), QStringList({S::date_month_suffix(), S::date_year_suffix()}));
        title.resize(title.sizeHint());
        title.show();
        QVERIFY(QTest::qWaitForWindowExposed(&title));
        // Some rows pick the segment that is already shown, such as Annual on a year filter; that
        // click must report as well.
        QTest::mouseClick(title.segments(), Qt::LeftButton, {}, title.segments()->itemRect(pick).center());
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported[0].getValue(), result);
        // The switch keeps showing what it was given until its owner rebuilds it.
        QCOMPARE(title.segments()->selectedIndex(), shown);
    }

private:
    // Held as a member so the fixed time lasts for the whole test; init creates it and cleanup
    // drops it.
    std::unique_ptr<FakeClock> m_clock;
};

// The test class with Q_OBJECT is defined in this source file, so its moc output has to be
// included here, after the class.
ZV_TEST_MAIN(TestMonthYearPickers)
#include "tst_month_year_pickers.moc"
