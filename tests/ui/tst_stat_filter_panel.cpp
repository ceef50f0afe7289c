// The statistics filter panel over a real database file and the test
// server's books: the period chips and the custom range, what the side
// panel hands to the page and when, the phone filter page, the filter
// icon, and the ledger and member sections.
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "db/book_dao.h"
#include "i18n/s.h"
#include "db/book_member_dao.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "server/book_service.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/page_host.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/book/book_list_presenter_impl.h"
#include "ui/book/list/book_grid_widget.h"
#include "ui/book/list/book_item_widget.h"
#include "ui/book/member/book_member_for_choose.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/search/filter_date_period_button.h"
#include "ui/statistics/bill_stat_page.h"
#include "ui/statistics/bill_stat_page_state.h"
#include "ui/statistics/filter/bill_stat_filter_list.h"
#include "ui/statistics/filter/book_member_filter_list.h"
#include "ui/statistics/filter/stat_filter_action_button_for_mobile.h"
#include "ui/statistics/filter/stat_filter_book_list.h"
#include "ui/statistics/filter/stat_filter_page_for_mobile.h"
#include "ui/statistics/filter/stat_filter_panel_state.h"
#include "ui/statistics/filter/stat_filter_time_panel.h"
#include "ui/statistics/stat_page_state.h"

#include <QSignalSpy>
#include <QtTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// The same id and token go to the fixture's server session, to AccountManager and to the
// CoreHooks::userId hook, and bookOf() makes books for the same user. Change them here alone, or
// the stored rows and the signed-in user no longer match.
const QString kUser = QStringLiteral("u-stat-1");
const QString kToken = QStringLiteral("tok-stat-1");
using Preset = StatFilterPanelState::Preset;

// The month is the fake clock's own, so a day picked with march() lies inside "this month" and a
// test can compare bare day numbers.
QDateTime march(int day)
{
    return localDateTime(2026, 3, day);
}

DateFilter range(const QDateTime& start, const QDateTime& end)
{
    DateFilter f;
    f.setTimeRangeFilter(start, end);
    return f;
}

// Callers give rising createtime values along with rising ids, for example 100 for ledger 11 and
// 200 for ledger 12, and the tests expect the cards in that order.
Book bookOf(qint64 id, const QString& name, qint64 createtime)
{
    Book b(id, kUser);
    b.name = name;
    b.cover = QStringLiteral("-");
    b.createtime = createtime;
    return b;
}

// Walks through all presets instead of stopping at the first hit, so a comparison with a
// one-element list also proves that no second chip is lit. An empty list means that no preset is
// selected.
QList<Preset> selectedPresets(StatFilterTimePanel* panel)
{
    QList<Preset> out;
    for (Preset p : DatePreset::kinds()) {
        if (panel->presetChip(p)->isSelected())
            out << p;
    }
    return out;
}

// Keeps the list's order, so a comparison checks the order of the ledgers as well as which ones
// are there.
QList<qint64> idsOf(const QList<Book>& books)
{
    QList<qint64> ids;
    for (const Book& b : books)
        ids << b.bookid;
    return ids;
}

QStringList userIdsOf(const QList<BookMember>& members)
{
    QStringList ids;
    for (const BookMember& m : members)
        ids << m.id;
    return ids;
}

/// A top-level window of the given size holding one widget.
struct Window
{
    // The layout makes the child a child of widget, so a panel created with new dies with this
    // window. Tests declare the StatPageState before the Window; locals go in reverse order, so
    // the state outlives the panel working on it.
    Window(QWidget* child, QSize size)
    {
        auto* layout = new QVBoxLayout(&widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(child);
        widget.resize(size);
        widget.show();
        // A failing QVERIFY returns from the function it stands in. Inside the lambda that ends
        // just the lambda: the failure is recorded for the running test and the constructor still
        // completes.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(&widget)); }();
    }
    QWidget widget;
};

} // namespace

// addColumn and QFETCH need the list type registered with Qt's meta-type system. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace,
// and before the first use.
Q_DECLARE_METATYPE(QList<Preset>)

class TestStatFilterPanel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_fixture;
    // Built over the server inside m_fixture, so it must be created after the fixture and released
    // before it.
    std::unique_ptr<BookService> m_books;
    std::unique_ptr<TempDatabase> m_db;

    // Signs in on both sides: the fixture's session, then the account in the client.
    // BookManager::init() comes last, when the account and the user id hook are already in place.
    void signIn()
    {
        m_fixture->signIn(kUser, kToken);
        QVERIFY(AccountManager::instance().onPreLogin(User(kUser), kToken));
        // signedOutShowsNoMemberSection() puts another function into this hook, so it has to be
        // set again before every test.
        CoreHooks::userId = [] { return kUser; };
        BookManager::instance().init();
    }

    /// Books in the local table with a fresh stamp, so no server load follows.
    void storeBooks(const QList<Book>& books) { QVERIFY(BookListPresenterImpl().saveNewBookList(books, -1)); }

    // Writes the members of one ledger in the order given, with names such as "Name u-2". A failed
    // save returns from this helper alone; the calling test runs on with the failure recorded.
    void storeMembers(qint64 bookId, const QStringList& userIds)
    {
        QList<BookMember> members;
        for (const QString& id : userIds)
            members << BookMember(bookId, id, QStringLiteral("Name ") + id);
        QVERIFY(BookMemberDao().saveAll(members, bookId).ok());
    }

    // Counts the ledger list requests that reached the test server since the fixture was made. The
    // cast is there because QCOMPARE wants the same type on both sides.
    int listCalls() const { return int(m_fixture->server.requestsTo(QStringLiteral("book/list")).size()); }

    // Handling one event can post another, so a single pass may leave follow-up work in the queue;
    // three passes let such chains run. processEvents() does not wait for new events, so results
    // that depend on a server reply or on a timer are awaited with QTRY_ macros instead.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

private Q_SLOTS:
    // Runs before every test function and again before every data row, so no row sees the ledgers,
    // requests or choices of the one before.
    void init()
    {
        EventBus::eventBus().clear();
        // Set before anything else is built, since the periods depend on it. At 10:00 on 15 March
        // 2026 "this month" is March 2026, "last month" is February 2026, and "this year" and
        // "last year" are 2026 and 2025.
        m_clock = std::make_unique<FakeClock>(localDateTime(2026, 3, 15, 10).toMSecsSinceEpoch());
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_books = std::make_unique<BookService>(m_fixture->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("statfilter"));
        AccountManager::instance().resetForTest();
        signIn();
    }
    // The process-wide managers are reset while the database and the server still exist; then the
    // members go in the reverse order of their creation, the service before the fixture whose
    // server it uses.
    void cleanup()
    {
        EventBus::eventBus().clear();
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        m_db.reset();
        m_books.reset();
        m_fixture.reset();
        m_clock.reset();
    }

    // Qt Test calls a _data function before init(), when the fake clock is not yet in place. The
    // rows therefore carry a key for the period, not a DateFilter that would be worked out from
    // the real date.
    void chipsFollowThePagesPeriod_data()
    {
        // Built in the test, under the test's clock.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<Preset>>("selected");
        QTest::addColumn<bool>("datesShown");
        QTest::newRow("current month") << "thisMonth" << QList<Preset>{Preset::ThisMonth} << false;
        QTest::newRow("last month") << "lastMonth" << QList<Preset>{Preset::LastMonth} << false;
        QTest::newRow("this year") << "thisYear" << QList<Preset>{Preset::ThisYear} << false;
        QTest::newRow("last year") << "lastYear" << QList<Preset>{Preset::LastYear} << false;
        QTest::newRow("last and this year") << "twoYears" << QList<Preset>{Preset::TwoYears} << false;
        QTest::newRow("all time") << "all" << QList<Preset>{Preset::All} << false;
        // A custom range lights no preset and is the one row here that fills the start and end
        // chips.
        QTest::newRow("3 to 9 March") << "range" << QList<Preset>{} << true;
        // May 2025 is neither this month nor last month, so no preset fits; being a whole month
        // and no custom range, it leaves the date chips empty too.
        QTest::newRow("another month") << "otherMonth" << QList<Preset>{} << false;
    }
    void chipsFollowThePagesPeriod()
    {
        QFETCH(QString, kind);
        QFETCH(QList<Preset>, selected);
        // Each kind in the data rows needs its key here. QHash::value() gives a default DateFilter
        // for an unknown key, which is the same as the "all" entry, so a misspelt kind would
        // quietly test all time.
        const QHash<QString, DateFilter> periods{
            {QStringLiteral("thisMonth"), DateFilter::newMonthFilter()},
            {QStringLiteral("lastMonth"), DateFilter::newLastMonthFilter()},
            {QStringLiteral("thisYear"), DateFilter::newYearFilter(2026)},
            {QStringLiteral("lastYear"), DateFilter::newYearFilter(2025)},
            {QStringLiteral("twoYears"), range(localDateTime(2025, 1, 1), localDateTime(2026, 12, 31))},
            {QStringLiteral("all"), DateFilter()},
            {QStringLiteral("range"), range(march(3), march(9))},
            {QStringLiteral("otherMonth"), DateFilter::newMonthFilter(2025, 5)},
        };
        const DateFilter period = periods.value(kind);
        QFETCH(bool, datesShown);
        StatPageState page;
        page.setDateFilter(period);
        // The flag true makes this the side panel, which writes choices to the page itself. The
        // phone variant, seen elsewhere with false, holds them back until its own Confirm.
        auto* panel = new BillStatFilterList(page, true);
        // Until the first frame the panel shows all time.
        QCOMPARE(selectedPresets(panel->timePanel()), QList<Preset>{Preset::All});
        // Showing the window lets events run, and with them the panel takes over the page's
        // period. The check for the all-time state therefore has to stand before this line.
        Window window(panel, {320, 800});
        settle();
        QCOMPARE(selectedPresets(panel->timePanel()), selected);
        StatFilterTimePanel* time = panel->timePanel();
        QCOMPARE(time->startChip()->isSelected(), datesShown);
        QCOMPARE(time->endChip()->isSelected(), datesShown);
        if (datesShown) {
            QVERIFY(time->startChip()->text().contains(QStringLiteral("3")));
            QVERIFY(time->endChip()->text().contains(QStringLiteral("9")));
            // A range copied from the page can be confirmed again as it is.
            QVERIFY(time->confirmChip());
        } else {
            // Without a custom range both chips show their prompt text, even when the period
            // itself has a first and a last day, as a month or a year does.
            QCOMPARE(time->startChip()->text(), S::common_start_date());
            QCOMPARE(time->endChip()->text(), S::common_end_date());
        }
        // Taking the page's period is no choice: no reload.
        QCOMPARE(page.refreshCount(), 0);
    }

    void sidePanelFollowsThePagesOwnSwitcher_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month"); // -1: the whole year
        QTest::addColumn<QList<Preset>>("selected");
        QTest::newRow("annual mode, this year") << 2026 << -1 << QList<Preset>{Preset::ThisYear};
        QTest::newRow("annual mode, last year") << 2025 << -1 << QList<Preset>{Preset::LastYear};
        // With the clock in March 2026, month 2 of 2026 is last month. The panel starts on this
        // month, so the highlight has to move from one chip to another.
        QTest::newRow("back to last month") << 2026 << 2 << QList<Preset>{Preset::LastMonth};
        QTest::newRow("a month no chip names") << 2025 << 7 << QList<Preset>{};
    }
    void sidePanelFollowsThePagesOwnSwitcher()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QList<Preset>, selected);
        StatPageState page;
        page.setDateFilter(DateFilter::newMonthFilter());
        auto* panel = new BillStatFilterList(page, true);
        Window window(panel, {320, 800});
        settle();
        // Proves the starting point, so the check after the switch shows a change and not a
        // highlight that was there all along.
        QCOMPARE(selectedPresets(panel->timePanel()), QList<Preset>{Preset::ThisMonth});
        // The page's period switcher, not the panel, changes the period.
        page.setDateFilter(DateFilter::create(year, month));
        // The new period reaches the chips through the event loop, so the comparisons must not
        // come before this.
        settle();
        QCOMPARE(selectedPresets(panel->timePanel()), selected);
        QCOMPARE(panel->timePanel()->startChip()->text(), S::common_start_date());
        // Neither setDateFilter() nor the panel's following it counts as a request to reload.
        QCOMPARE(page.refreshCount(), 0);
    }

    // All chips are clicked in turn on one panel, so every click but the first must also clear the
    // chip chosen before it. The reload total has to rise by exactly one per click: after the
    // third click it is 3.
    void eachPresetHighlightsOneChipAndReloadsOnce()
    {
        StatPageState page;
        auto* panel = new BillStatFilterList(page, true);
        Window window(panel, {320, 800});
        settle();
        int count = 0;
        for (Preset preset : DatePreset::kinds()) {
            panel->timePanel()->presetChip(preset)->click();
            ++count;
            QCOMPARE(selectedPresets(panel->timePanel()), QList<Preset>{preset});
            // Label and outline alike follow the chip's own test.
            for (Preset other : DatePreset::kinds()) {
                FilterDatePeriodButton* chip = panel->timePanel()->presetChip(other);
                QVERIFY(chip->isOutlined());
                // Selected and unselected chips both have an outline. On the selected one it takes
                // the fill colour and so blends in; on the others it must differ from the fill.
                QCOMPARE(chip->outlineColor() == chip->fillColor(), other == preset);
                QCOMPARE(chip->labelFont().bold(), other == preset);
            }
            QCOMPARE(page.refreshCount(), count);
            QVERIFY(DatePreset::matches(preset, page.dateFilter()));
        }
    }

    // The columns start and end hold days of March, and 0 means that the date is not set, which no
    // real day can be mistaken for.
    void customRangeKeepsStartBeforeEnd_data()
    {
        // Picks: "s12" the start on 12 March, "e9" the end on 9 March.
        QTest::addColumn<QStringList>("picks");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // Traced: "e9" sets the end to 9 March, then "s12" puts the start after it. The latest
        // pick wins, so the start stays at 12 and the end is dropped, giving 12 and 0.
        QTest::newRow("start after the end clears the end") << QStringList{"e9", "s12"} << 12 << 0;
        QTest::newRow("end before the start clears the start") << QStringList{"s12", "e9"} << 0 << 9;
        QTest::newRow("equal dates are a range") << QStringList{"s9", "e9"} << 9 << 9;
        QTest::newRow("start before the end") << QStringList{"e20", "s3"} << 3 << 20;
        // The third pick replaces the end alone: 3 to 9 becomes 3 to 12, since 12 is still after
        // the start.
        QTest::newRow("a new end keeps the start") << QStringList{"s3", "e9", "e12"} << 3 << 12;
    }
    void customRangeKeepsStartBeforeEnd()
    {
        QFETCH(QStringList, picks);
        QFETCH(int, start);
        QFETCH(int, end);
        StatPageState page;
        auto* panel = new BillStatFilterList(page, true);
        Window window(panel, {320, 800});
        settle();
        // The first letter chooses the date, where true in the second argument stands for the
        // start, and the rest is the day: "s12" becomes march(12) with true.
        for (const QString& pick : picks)
            panel->state().checkCustomFilter(march(pick.mid(1).toInt()), pick.startsWith(u's'));
        const std::optional<DateFilter>& custom = panel->state().customFilter();
        QVERIFY(custom);
        QCOMPARE(custom->start ? custom->start->date().day() : 0, start);
        QCOMPARE(custom->end ? custom->end->date().day() : 0, end);
        // A range made from picks keeps year at -1, even though both dates lie in the same year.
        QCOMPARE(custom->year, -1);
        // The Confirm chip exists only while both dates are set; otherwise confirmChip() is null.
        // In the row "e9", "s12" the end was dropped, so there must be no chip.
        QCOMPARE(bool(panel->timePanel()->confirmChip()), start > 0 && end > 0);
        // Nothing reaches the page before the Confirm chip.
        QCOMPARE(page.refreshCount(), 0);
        QVERIFY(page.dateFilter().isThisMonth());
    }

    // Drives the range through an incomplete stage. The end on 9 March is dropped by the start on
    // 12 March, so no Confirm chip may exist; the end on 20 March completes the range and brings
    // the chip, and its click hands 12 to 20 March to the page with one reload.
    void sidePanelRangeWaitsForItsConfirm()
    {
        StatPageState page;
        auto* panel = new BillStatFilterList(page, true);
        Window window(panel, {320, 800});
        settle();
        StatFilterPanelState& state = panel->state();
        state.checkCustomFilter(march(9), false);
        state.checkCustomFilter(march(12), true);
        QVERIFY(!panel->timePanel()->confirmChip());
        state.checkCustomFilter(march(20), false);
        QCOMPARE(page.refreshCount(), 0);
        QVERIFY(panel->timePanel()->confirmChip());
        panel->timePanel()->confirmChip()->click();
        QCOMPARE(page.refreshCount(), 1);
        QVERIFY(page.dateFilter().isRangeFilter());
        QCOMPARE(page.dateFilter().start->date(), QDate(2026, 3, 12));
        QCOMPARE(page.dateFilter().end->date(), QDate(2026, 3, 20));
        // Confirming a range leaves no preset highlighted, although all its days lie in this
        // month.
        QVERIFY(selectedPresets(panel->timePanel()).isEmpty());
    }

    // The side panel treats its sections differently: ledger taps collect in a working choice
    // until Confirm, while a member tap goes to the page straight away. The cards are the default
    // book at 0, ledger 11 at 1 and ledger 12 at 2.
    void sidePanelLedgersWaitAndMembersGoAtOnce()
    {
        storeBooks({bookOf(11, QStringLiteral("Daily"), 100), bookOf(12, QStringLiteral("Family"), 200)});
        storeMembers(11, {kUser, QStringLiteral("u-2")});
        storeMembers(12, {kUser, QStringLiteral("u-3")});
        StatPageState page;
        page.bookFilter().copy(BookFilter(bookOf(11, QStringLiteral("Daily"), 100)));
        QCOMPARE(page.bookFilter().firstId(), 11);
        auto* panel = new BillStatFilterList(page, true);
        Window window(panel, {320, 1000});
        StatFilterBookList* books = panel->bookList();
        // The local default book leads the ledgers.
        QTRY_COMPARE(books->grid()->cards().size(), 3);
        QCOMPARE(books->grid()->cards().at(0)->book().bookid, Book::kDefaultBookId);
        QVERIFY(!books->confirmChip()->isVisible());

        // The only chosen ledger stays chosen.
        books->grid()->cards().at(1)->tap();
        // A tap on the sole chosen ledger must not empty the choice. As nothing changed, the
        // Confirm chip stays hidden as well.
        QCOMPARE(idsOf(panel->state().books().books()), QList<qint64>{11});
        QVERIFY(!books->confirmChip()->isVisible());

        // Two ledger taps change only the working choice; Space taps and the
        // card keeps the keyboard.
        window.widget.activateWindow();
        // A widget has keyboard focus only while its window is active, so without this wait the
        // hasFocus() check below could fail for reasons outside the card.
        QVERIFY(QTest::qWaitForWindowActive(&window.widget));
        books->grid()->cards().at(2)->setFocus();
        // Space adds ledger 12 beside 11, and the tap after it takes 11 away, leaving {12}. The
        // order matters: as long as 11 is the sole choice, a tap cannot remove it.
        QTest::keyClick(books->grid()->cards().at(2), Qt::Key_Space);
        QVERIFY(books->grid()->cards().at(2)->hasFocus());
        books->grid()->cards().at(1)->tap();
        QCOMPARE(idsOf(panel->state().books().books()), QList<qint64>{12});
        QCOMPARE(page.refreshCount(), 0);
        // The page still holds ledger 11 while the panel's working choice is already ledger 12.
        QCOMPARE(page.bookFilter().firstId(), 11);
        QVERIFY(books->confirmChip()->isVisible());
        // Members follow the working ledgers before any Confirm.
        QCOMPARE(userIdsOf(panel->state().memberList()), (QStringList{kUser, QStringLiteral("u-3")}));

        books->confirmChip()->click();
        QCOMPARE(page.refreshCount(), 1);
        QCOMPARE(idsOf(page.bookFilter().books()), QList<qint64>{12});
        // The chip stays for the life of the section.
        QVERIFY(books->confirmChip()->isVisible());

        // A member tap reaches the page at once, silently, with one reload.
        QSignalSpy selection(&page, &StatPageState::selectionChanged);
        // Cell 1 is u-3, the second entry of the member list checked above. The signal spy is
        // created after the ledger Confirm, so it records this tap alone.
        panel->memberList()->cells().at(1)->tap();
        QCOMPARE(page.refreshCount(), 2);
        QCOMPARE(page.memberFilter().members().size(), 1);
        QCOMPARE(page.memberFilter().members().first().id, QStringLiteral("u-3"));
        // The page learns of the member through the reload counter and must not emit
        // selectionChanged for it.
        QCOMPARE(selection.size(), 0);
        settle();
        QVERIFY(panel->memberList()->cells().at(1)->isSelected());
    }

    // Tests the state object without any widget. memberList() is what the chosen ledgers offer,
    // while members() is what the user picked; the two may differ once a ledger is taken away.
    void membersOfTwoLedgersOnceEachAndKeptWhenTheirLedgerGoes()
    {
        storeBooks({bookOf(11, QStringLiteral("Daily"), 100), bookOf(12, QStringLiteral("Family"), 200)});
        storeMembers(11, {kUser, QStringLiteral("u-2")});
        storeMembers(12, {QStringLiteral("u-3"), QStringLiteral("u-2"), kUser});
        StatPageState page;
        page.bookFilter().copy(BookFilter(bookOf(11, QStringLiteral("Daily"), 100)));
        // The flag false is the phone variant, in which choices stay in the state and leave the
        // page as it was.
        StatFilterPanelState state(page, false);
        QCOMPARE(userIdsOf(state.memberList()), (QStringList{kUser, QStringLiteral("u-2")}));
        state.toggleBook(bookOf(12, QStringLiteral("Family"), 200));
        // Ledger 12 holds u-3, u-2 and the user, but the last two already came from ledger 11.
        // Only u-3 is added, at the end, so nobody is listed twice.
        QCOMPARE(userIdsOf(state.memberList()),
                 (QStringList{kUser, QStringLiteral("u-2"), QStringLiteral("u-3")}));
        // Index 2 is u-3, who belongs to ledger 12 alone, which makes the next step meaningful:
        // taking that ledger away removes u-3 from the offered list.
        state.toggleMember(state.memberList().at(2));
        state.toggleBook(bookOf(12, QStringLiteral("Family"), 200));
        QCOMPARE(userIdsOf(state.memberList()), (QStringList{kUser, QStringLiteral("u-2")}));
        // A picked member stays picked after the ledger that offered them has gone.
        QVERIFY(state.members().contains(QStringLiteral("u-3")));
        // On the phone page nothing reached the page.
        QCOMPARE(page.refreshCount(), 0);
        QVERIFY(page.memberFilter().members().isEmpty());
    }

    // The ledger and its members are stored while still signed in, so the empty member section
    // comes from signing out and not from an empty table.
    void signedOutShowsNoMemberSection()
    {
        storeBooks({bookOf(11, QStringLiteral("Daily"), 100)});
        storeMembers(11, {kUser, QStringLiteral("u-2")});
        StatPageState page;
        page.bookFilter().copy(BookFilter(bookOf(11, QStringLiteral("Daily"), 100)));
        // The account and the user id hook are separate sources of the user, so both must be
        // cleared before the panel is built.
        AccountManager::instance().resetForTest();
        CoreHooks::userId = [] { return QString(); };
        auto* panel = new BillStatFilterList(page, true);
        Window window(panel, {320, 800});
        settle();
        QVERIFY(!panel->memberList()->isVisible());
        QVERIFY(panel->state().memberList().isEmpty());
        // The period still works.
        panel->timePanel()->presetChip(Preset::LastYear)->click();
        QCOMPARE(page.refreshCount(), 1);
    }

    // Covers two, three and four cards in narrow and wide windows; in all of them the grid keeps
    // two columns and a ratio of 3.
    void ledgerGridShape_data()
    {
        QTest::addColumn<int>("ledgers");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("ratio");
        // Each count is of the service's ledgers; the default book makes one more.
        QTest::newRow("one, portrait") << 1 << QSize(400, 860) << 2 << 3.0;
        QTest::newRow("one, landscape") << 1 << QSize(1280, 800) << 2 << 3.0;
        QTest::newRow("two") << 2 << QSize(1280, 800) << 2 << 3.0;
        QTest::newRow("three, portrait") << 3 << QSize(400, 860) << 2 << 3.0;
    }
    // The ledgers get ids from 21 and creation times from 100, so the page's ledger, the first of
    // them, follows the default book as card 1.
    void ledgerGridShape()
    {
        QFETCH(int, ledgers);
        QFETCH(QSize, window);
        QFETCH(int, columns);
        QFETCH(double, ratio);
        QList<Book> books;
        for (int i = 0; i < ledgers; ++i)
            books << bookOf(21 + i, QStringLiteral("L%1").arg(i), 100 + i);
        storeBooks(books);
        StatPageState page;
        page.bookFilter().copy(BookFilter(books.first()));
        auto* panel = new BillStatFilterList(page, true);
        Window host(panel, window);
        QTRY_COMPARE(panel->bookList()->grid()->cards().size(), ledgers + 1);
        QCOMPARE(panel->bookList()->grid()->columns(), columns);
        QCOMPARE(panel->bookList()->grid()->ratio(), ratio);
        // The page's filter names ledger 21, so the default book in front must not appear selected
        // just because it comes first.
        QVERIFY(!panel->bookList()->grid()->cards().at(0)->isSelected());
        QVERIFY(panel->bookList()->grid()->cards().at(1)->isSelected());
        // Collapsing hides the grid.
        panel->bookList()->toggleBookList();
        QVERIFY(!panel->bookList()->grid()->isVisible());
    }

    // Two stages with one request counter. The first panel lives in its own block, so it is gone
    // before the table is emptied for the second.
    void ledgerLoadAsksTheServerOnlyWhenNeeded()
    {
        // A fresh stamp: the table is enough.
        storeBooks({bookOf(11, QStringLiteral("Daily"), 100)});
        // The server knows the same ledger as the table, so the list would have two entries with
        // or without a request. What proves that the table was enough is the call count below.
        m_books->putBook(BookService::book(11, kUser, QStringLiteral("Daily"), 100));
        {
            StatPageState page;
            auto* panel = new BillStatFilterList(page, true);
            Window window(panel, {320, 800});
            QTRY_COMPARE(panel->bookList()->bookList().size(), 2);
            // Gives a request sent by mistake time to arrive; checking for zero calls straight
            // away would prove little.
            QTest::qWait(100);
            QCOMPARE(listCalls(), 0);
        }
        // An empty table: one call, whose list shows.
        QVERIFY(BookDao().replaceUserBooks(kUser, -1, {}).ok());
        m_books->putBook(BookService::book(12, kUser, QStringLiteral("Family"), 200));
        StatPageState page;
        auto* panel = new BillStatFilterList(page, true);
        Window window(panel, {320, 800});
        // Three entries are the default book plus ledgers 11 and 12 from the server. The local
        // table has just been emptied, so the last two can only come from the reply.
        QTRY_COMPARE(panel->bookList()->bookList().size(), 3);
        // This is the total for both stages: none from the first panel and one from the second.
        QCOMPARE(listCalls(), 1);
        QVERIFY(!panel->bookList()->isHidden());
    }

    // The page state stands outside the block, so it outlives the panel and can show afterwards
    // whether the late reply touched it.
    void ledgerReportAfterThePanelClosedChangesNothing()
    {
        m_books->putBook(BookService::book(11, kUser, QStringLiteral("Daily"), 100));
        StatPageState page;
        {
            auto* panel = new BillStatFilterList(page, true);
            Window window(panel, {320, 800});
            settle();
            // Only the local default book until the service answers.
            QCOMPARE(panel->bookList()->bookList().size(), 1);
            QCOMPARE(panel->bookList()->bookList().first().bookid, Book::kDefaultBookId);
        }
        // The request of the closed panel still has to reach the server; otherwise the checks
        // below would pass without any reply having been sent.
        QTRY_COMPARE(listCalls(), 1);
        // Time for the reply to come back. Had it been stored, ledger 11 would turn up in the
        // table read below.
        QTest::qWait(200);
        // The reply of the gone section was not stored.
        QVERIFY(BookListPresenterImpl().loadFromDB(-1).isEmpty());
        QCOMPARE(page.refreshCount(), 0);
    }

    // Opens the phone page twice over the same page state: once left with Escape, where nothing
    // may be handed over, and once confirmed, where the callback must receive all three filters in
    // a single call.
    void phonePageHandsOverOnConfirmOnly()
    {
        storeBooks({bookOf(11, QStringLiteral("Daily"), 100), bookOf(12, QStringLiteral("Family"), 200)});
        storeMembers(11, {kUser, QStringLiteral("u-2")});
        StatPageState page;
        page.bookFilter().copy(BookFilter(bookOf(11, QStringLiteral("Daily"), 100)));
        auto* root = new QWidget;
        PageHost host(root, {400, 860});
        int calls = 0;
        DateFilter date;
        QList<qint64> books;
        QStringList members;
        // Both visits share this callback, so calls counts across them. It copies plain ids out of
        // the filters, which can then be compared after the phone page has closed.
        const StatFilterPageForMobile::OnConfirm onConfirm = [&](const DateFilter& d, const BookFilter& b,
                                                                 const BookMemberFilter& m) {
            ++calls;
            date = d;
            books = idsOf(b.books());
            members = userIdsOf(m.members());
        };
        PageNavigator* navigator = PageNavigator::of(root);
        QVERIFY(navigator);

        // Back hands nothing over.
        gotoPage(root, BasePage::create<StatFilterPageForMobile>(page, onConfirm));
        // The root page counts as one, so 2 means that the filter page lies on top.
        QCOMPARE(navigator->depth(), 2);
        auto* mobile = qobject_cast<StatFilterPageForMobile*>(navigator->top());
        settle();
        // Makes a change first, so that leaving with Escape has something to discard.
        mobile->panel()->state().choosePreset(Preset::LastYear);
        // The key goes to a chip inside the page, which shows that Escape works as Back from there
        // too.
        QTest::keyClick(mobile->panel()->timePanel()->presetChip(Preset::All), Qt::Key_Escape);
        QTRY_COMPARE(navigator->depth(), 1);
        QCOMPARE(calls, 0);

        gotoPage(root, BasePage::create<StatFilterPageForMobile>(page, onConfirm));
        // A new page object was opened, so the pointer is fetched again; the one from the first
        // visit must not be used any more.
        mobile = qobject_cast<StatFilterPageForMobile*>(navigator->top());
        settle();
        StatFilterPanelState& state = mobile->panel()->state();
        state.checkCustomFilter(march(3), true);
        state.checkCustomFilter(march(9), false);
        // A complete range is the panel's period at once, with no Confirm chip.
        QVERIFY(state.period().isRangeFilter());
        QVERIFY(!mobile->panel()->timePanel()->confirmChip());
        state.checkCustomFilter(march(12), false);
        QCOMPARE(mobile->panel()->timePanel()->endChip()->isSelected(), true);
        // Ledger 11 was copied from the page and stays chosen, so this adds 12 and gives the {11,
        // 12} expected below.
        state.toggleBook(bookOf(12, QStringLiteral("Family"), 200));
        state.toggleMember(BookMember(11, QStringLiteral("u-2")));
        QCOMPARE(page.refreshCount(), 0);
        mobile->confirm();
        QCOMPARE(calls, 1);
        QCOMPARE(date.start->date(), QDate(2026, 3, 3));
        QCOMPARE(date.end->date(), QDate(2026, 3, 12));
        QCOMPARE(books, (QList<qint64>{11, 12}));
        QCOMPARE(members, QStringList{QStringLiteral("u-2")});
        QTRY_COMPARE(navigator->depth(), 1);
    }

    // Moving to another month or year is ordinary browsing and leaves the icon plain. A custom
    // range, any ledger choice other than the current ledger alone, or a picked member counts as a
    // filter.
    void filterIconTintsForRealFilters_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("tinted");
        QTest::newRow("first filters") << "" << false;
        QTest::newRow("last year") << "lastYear" << false;
        QTest::newRow("another month") << "otherMonth" << false;
        QTest::newRow("a range") << "range" << true;
        QTest::newRow("another ledger") << "otherBook" << true;
        QTest::newRow("two ledgers") << "twoBooks" << true;
        QTest::newRow("no ledger") << "noBook" << true;
        QTest::newRow("a member") << "member" << true;
    }
    void filterIconTintsForRealFilters()
    {
        QFETCH(QString, change);
        QFETCH(bool, tinted);
        StatPageState page;
        auto* button = new StatFilterActionButtonForMobile(page, {});
        Window window(button, {400, 100});
        // Taken before the filters are applied, so the test compares two colours of the same
        // button and needs no fixed colour value.
        const QColor before = button->iconColor();
        const Book current = BookManager::instance().currentBook();
        // Date, ledgers and members start out neutral: no date, the current ledger, nobody picked.
        // Each row then alters at most one of them, so a tint can be traced to that one change.
        std::optional<DateFilter> date;
        BookFilter books(current);
        BookMemberFilter members;
        if (change == QLatin1String("lastYear"))
            date = DateFilter::newYearFilter(2025);
        else if (change == QLatin1String("otherMonth"))
            date = DateFilter::newMonthFilter(2025, 7);
        else if (change == QLatin1String("range"))
            date = range(march(3), march(9));
        else if (change == QLatin1String("otherBook"))
            books.copy(BookFilter(bookOf(77, QStringLiteral("Other"), 1)));
        else if (change == QLatin1String("twoBooks"))
            books.addBook(bookOf(77, QStringLiteral("Other"), 1));
        else if (change == QLatin1String("noBook"))
            books.addAll({});
        else if (change == QLatin1String("member"))
            members.addMember(BookMember(current.bookid, QStringLiteral("u-2")));
        page.applyFilters(date, &books, &members);
        QCOMPARE(StatFilterActionButtonForMobile::isFiltered(page), tinted);
        // The drawn colour has to agree with isFiltered(), and directly after applyFilters(), with
        // no event processing in between.
        QCOMPARE(button->iconColor() != before, tinted);
    }

    // Takes one page through both layouts: the side panel in a wide window, then the filter button
    // and phone page after the window is made narrow.
    void statPageShowsThePanelWideAndTheButtonCompact()
    {
        auto* page = BasePage::create<BillStatPage>(std::nullopt);
        PageHost host(page, {1280, 800});
        // Waits for the page's first load, so that the preset click below takes the count from 1
        // to 2.
        QTRY_COMPARE(page->state().dataCount(), 1);
        QVERIFY(page->filterPanel());
        QVERIFY(page->filterPanel()->isVisible());
        QVERIFY(!page->filterButton()->isVisible());
        // A preset in the side panel reloads the page once.
        settle();
        page->filterPanel()->timePanel()->presetChip(Preset::LastYear)->click();
        QTRY_COMPARE(page->state().dataCount(), 2);
        QVERIFY(page->state().selection().dateFilter().isLastYear());

        host.widget.resize(400, 860);
        QTRY_VERIFY(page->filterButton()->isVisible());
        // In the narrow layout filterPanel() becomes null, so a pointer to the panel must not be
        // kept across the resize.
        QTRY_VERIFY(!page->filterPanel());
        // The phone page's Confirm hands its choices over with one reload.
        page->filterButton()->open();
        PageNavigator* navigator = PageNavigator::of(page);
        QCOMPARE(navigator->depth(), 2);
        auto* mobile = qobject_cast<StatFilterPageForMobile*>(navigator->top());
        QVERIFY(mobile);
        settle();
        mobile->panel()->state().checkCustomFilter(march(3), true);
        mobile->panel()->state().checkCustomFilter(march(9), false);
        // Read just before Confirm, so the rise of one belongs to Confirm alone and not to the
        // earlier preset click or the resize.
        const int refreshes = page->state().selection().refreshCount();
        mobile->confirm();
        QCOMPARE(page->state().selection().refreshCount(), refreshes + 1);
        QVERIFY(page->state().selection().dateFilter().isRangeFilter());
        QTRY_COMPARE(navigator->depth(), 1);
        QVERIFY(StatFilterActionButtonForMobile::isFiltered(page->state().selection()));
    }

    // Only http and https addresses may be loaded as avatars; local files, bundled assets and an
    // empty value must not start a load.
    void memberCellElidesAndLoadsOnlyWebAvatars_data()
    {
        QTest::addColumn<QString>("avatar");
        QTest::addColumn<bool>("loads");
        QTest::newRow("https") << "https://img.example/a.png" << true;
        QTest::newRow("http") << "http://img.example/a.png" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("asset") << "assets/icons/ic_appbar_filter.png" << false;
        QTest::newRow("empty") << "" << false;
    }
    void memberCellElidesAndLoadsOnlyWebAvatars()
    {
        QFETCH(QString, avatar);
        QFETCH(bool, loads);
        int taps = 0;
        BookMemberForChoose cell(
            BookMember(1, QStringLiteral("u-9"), QStringLiteral("A rather long member name"), avatar), true,
            [&](const BookMember&) { ++taps; });
        // The avatar takes the full width of 50, and the remaining height is what decides how many
        // lines the name gets.
        cell.resize(50, 100);
        QCOMPARE(cell.loadsAvatar(), loads);
        QCOMPARE(cell.avatarSize(), 50);
        // The cell is twice as high as wide: the name takes a second line
        // before it is cut; a cell without the height cuts the first.
        QVERIFY(cell.shownName().endsWith(QChar(0x2026)));
        // One line break means exactly two lines, with the ellipsis checked above at the end of
        // the second.
        QCOMPARE(cell.shownName().count(QLatin1Char('\n')), 1);
        // The width stays at 50, so the lost second line is due to the smaller height alone.
        cell.resize(50, 60);
        QVERIFY(cell.shownName().endsWith(QChar(0x2026)));
        QVERIFY(!cell.shownName().contains(QLatin1Char('\n')));
        cell.resize(50, 100);
        // The keyboard must do the same as a tap: one press of Space calls the callback once.
        QTest::keyClick(&cell, Qt::Key_Space);
        QCOMPARE(taps, 1);
    }
};

// The test class with Q_OBJECT is declared in this source file and not in a header, so the
// generated moc code has to be included below it.
ZV_TEST_MAIN(TestStatFilterPanel)
#include "tst_stat_filter_panel.moc"
