/*
 * Drives a real BillStatPage over a temporary database, with the clock held at 15 March 2024, and
 * checks what it loads, shows and opens. A typical test saves bills, lets showLoaded put the page
 * in a host and wait for its first result, then changes the period, sends an event or taps a row.
 * Loads finish on later turns of the event loop, so dataCount, which goes up with each delivered
 * result, is what the tests wait on before reading figures or rows. The fixture's clock, database
 * and host are rebuilt for each test, and the global hooks, event bus and page registry are reset
 * around it.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/zv_money_formatter.h"
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "i18n/s.h"
#include "model/book.h"
#include "model/stat/day_stat.h"
#include "net/book_manager.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/page_host.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"
#include "ui/statistics/bill_stat_page.h"
#include "ui/statistics/bill_stat_page_state.h"
#include "ui/statistics/category_stat_widget.h"
#include "ui/statistics/stat_date_filter_pick_widget.h"
#include "ui/statistics/stat_detail_row_widget.h"
#include "ui/statistics/stat_top_items_cell_widget.h"
#include "ui/statistics/stat_top_items_widget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlQuery>

using namespace zv;
using namespace zv::test;

namespace {

// The signed-in user for CoreHooks::userId, and also the owner of the bills, books and categories
// made here, so that they belong to the user the page runs as.
const QString kMe = QStringLiteral("u-me");

Book bookStartingOn(qint64 id, int day)
{
    Book book(id, kMe);
    book.name = QStringLiteral("Book %1").arg(id);
    // A start day above 1 is written as "m" plus the day, so 10 gives "m10"; day 1 is expressed by
    // having no value at all.
    book.config = BookConfig(day > 1 ? std::optional<QString>(QStringLiteral("m%1").arg(day)) : std::nullopt);
    return book;
}

// The month is not padded, so March 2024 reads "2024-3" and a year filter for 2023 reads "2023";
// expected texts must be written the same way.
QString periodText(const DateFilter& f)
{
    if (f.isYearFilter())
        return QString::number(f.year);
    return QStringLiteral("%1-%2").arg(f.year).arg(f.month);
}

// Keeps the page's own row order, which lets callers take first() and last() as the top and bottom
// row of that type. The pointers are only good until the page rebuilds its rows, so fetch them
// again after a load.
template <typename T> QList<T*> rowsOf(BillStatPage* page)
{
    QList<T*> out;
    for (QWidget* row : page->rows()) {
        if (auto* t = qobject_cast<T*>(row))
            out << t;
    }
    return out;
}

} // namespace

class TestBillStatPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<PageHost> host;

    // A book of -2 stands for the current book, looked up at the time of the call; any other value
    // is used as the bill's book id unchanged.
    static Bill bill(qint64 id, int type, double money, const QDateTime& time, qint64 book = -2)
    {
        Bill b = makeBill(id, type, money, time.toSecsSinceEpoch());
        b.userid = kMe;
        b.bookId = book == -2 ? BookManager::instance().getCurrentBookId() : book;
        return b;
    }

    // QVERIFY leaves only this function when it fails: the test is marked as failed, but the
    // caller carries on with its next line.
    static void save(const QList<Bill>& bills) { QVERIFY(BillDao().saveAll(bills).ok()); }

    // Without a period the page picks its own, the current month of the fake clock. When this
    // returns normally the opening load has been delivered, so later loads in a test count from 2.
    BillStatPage* showLoaded(std::optional<DateFilter> period = std::nullopt, QSize size = {1280, 800})
    {
        auto* page = BasePage::create<BillStatPage>(period);
        host = std::make_unique<PageHost>(page, size);
        // QTRY_COMPARE contains a plain return, which would not compile in a function that returns
        // a pointer; the lambda gives it a void scope. On a timeout the failure is recorded and
        // the page is still returned.
        [&] { QTRY_COMPARE(page->state().dataCount(), 1); }();
        return page;
    }

private Q_SLOTS:
    // Money text is compared literally further down, as in "10.00", so the separators are fixed
    // once for the whole run.
    void initTestCase() { ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(",")); }
    void init()
    {
        // Sets the current month to 2024-3, which the default period and most of the saved bills
        // rely on.
        clock = std::make_unique<FakeClock>(localDateTime(2024, 3, 15, 10).toMSecsSinceEpoch());
        db = std::make_unique<TempDatabase>(QStringLiteral("statpage"));
        CoreHooks::userId = [] { return kMe; };
        EventBus::eventBus().clear();
        NamedPages::reset();
    }
    void cleanup()
    {
        // The page goes first, while the hooks, bus, database and clock it works with still exist;
        // the rest is taken down after it.
        host.reset();
        CoreHooks::reset();
        EventBus::eventBus().clear();
        NamedPages::reset();
        db.reset();
        clock.reset();
    }

    void opensOnItsPeriod_data()
    {
        QTest::addColumn<bool>("given");
        QTest::addColumn<QString>("expected");
        QTest::newRow("May 2023") << true << "2023-5";
        QTest::newRow("none: the current month") << false << "2024-3";
    }

    void opensOnItsPeriod()
    {
        QFETCH(bool, given);
        QFETCH(QString, expected);
        BillStatPage::registerPages();
        // With given false the "filter" key is left out altogether, which is the case where the
        // page must choose its period itself.
        QVariantMap args;
        if (given)
            args.insert(QStringLiteral("filter"), QVariant::fromValue(DateFilter::create(2023, 5)));
        auto* page = qobject_cast<BillStatPage*>(NamedPages::build(PageNames::kBillStat, args));
        QVERIFY(page);
        host = std::make_unique<PageHost>(page);
        QTRY_COMPARE(page->state().dataCount(), 1);
        QCOMPARE(periodText(page->state().selection().dateFilter()), expected);
    }

    void eventsReload_data()
    {
        QTest::addColumn<QString>("event");
        // The dataCount expected after the event: 2 means the event caused a second load, 1 that
        // only the opening load ran.
        QTest::addColumn<int>("loads");
        QTest::newRow("bill.edit") << "bill.edit" << 2;
        QTest::newRow("bill.delete") << "bill.delete" << 2;
        QTest::newRow("bill.on_sync_success") << "bill.on_sync_success" << 2;
        QTest::newRow("bill.add") << "bill.add" << 1;
    }

    void eventsReload()
    {
        QFETCH(QString, event);
        QFETCH(int, loads);
        save({bill(1, 0, 10, localDateTime(2024, 3, 2, 9))});
        BillStatPage* page = showLoaded();
        QCOMPARE(page->state().statistics().getTotalSpend(), 10.0);
        save({bill(2, 0, 5, localDateTime(2024, 3, 3, 9))});
        EventBus::eventBus().sendEvent(event);
        // A fixed wait, because the bill.add row expects nothing to happen: a retrying compare
        // with 1 would pass at once, before a wrong reload could show up.
        QTest::qWait(50);
        QCOMPARE(page->state().dataCount(), loads);
        // Both bills are in the database by now, so a reload gives 10 + 5 = 15, while a page that
        // did not reload still shows 10.
        QCOMPARE(page->state().statistics().getTotalSpend(), loads == 2 ? 15.0 : 10.0);
    }

    void earlierBillsFreedOnLaterTurns()
    {
        BillStatPage* page = showLoaded();
        auto result = [](int count) {
            TimeRangeStatistics stats;
            stats.bills = QList<Bill>();
            for (int i = 0; i < count; ++i)
                stats.bills->append(bill(100 + i, 0, 1, localDateTime(2024, 3, 2, 9)));
            return stats;
        };
        page->state().onGetData(result(4500));
        // QList shares its data between copies, so kept and the list handed to the page are one
        // block with two holders. Releasing the page's share must not empty the test's.
        const QList<Bill> kept = *result(3).bills;
        TimeRangeStatistics shared = result(0);
        shared.bills = kept;
        page->state().onGetData(shared);
        // The previous result's bills wait until the new one is shown.
        QCOMPARE(page->state().releasePending(), qsizetype(4500));
        QCOMPARE(page->state().statistics().bills->size(), qsizetype(3));
        page->state().onGetData(result(1));
        // No event loop turn has passed since the first replacement, so nothing is freed yet: the
        // 4500 bills still wait and the 3 just replaced join them.
        QCOMPARE(page->state().releasePending(), qsizetype(4503));
        QTRY_COMPARE(page->state().releasePending(), qsizetype(0));
        // A list someone else still holds is left whole for them.
        QCOMPARE(kept.size(), qsizetype(3));
        QCOMPARE(page->state().statistics().bills->size(), qsizetype(1));
    }

    void earlierBillsWaitWhileALoadRuns()
    {
        BillStatPage* page = showLoaded();
        TimeRangeStatistics big;
        big.bills = QList<Bill>();
        for (int i = 0; i < 4500; ++i)
            big.bills->append(bill(100 + i, 0, 1, localDateTime(2024, 3, 2, 9)));
        page->state().onGetData(big);
        // Drops the test's own hold on the 4500 bills, so that it does not keep the list shared;
        // the empty result that follows then pushes them into the pending release.
        big = TimeRangeStatistics();
        page->state().onGetData(TimeRangeStatistics());
        // The user moves on at once: the new load's turns go to the load.
        qsizetype pendingAtEnd = -1;
        // Samples the count at the moment the load ends, before freeing can go on in later turns.
        // The starting value of -1 tells "not finished yet" from a real count of zero.
        connect(&page->state().presenter(), &StatPresenterImpl::finished, page,
                [&] { pendingAtEnd = page->state().releasePending(); });
        const qsizetype pending = page->state().releasePending();
        QVERIFY(pending >= 4500);
        page->state().refresh();
        QTRY_VERIFY(pendingAtEnd >= 0);
        // Equal counts show that not one bill was freed between refresh() and the end of the load;
        // the last line then checks that freeing does resume.
        QCOMPARE(pendingAtEnd, pending);
        QTRY_COMPARE(page->state().releasePending(), qsizetype(0));
    }

    // The only bill is of type 1, so the kind starts at 1; the two empty loads of January 2020
    // then take it to 0 and back to 1.
    void kindFollowsTheData()
    {
        save({bill(1, 1, 100, localDateTime(2024, 3, 2, 9))});
        BillStatPage* page = showLoaded();
        QCOMPARE(page->state().categoryKind(), 1);

        // Neither kind: the kind alternates from load to load, no rows.
        page->state().selection().setDateFilter(DateFilter::create(2020, 1));
        page->state().selection().bumpRefresh();
        QTRY_COMPARE(page->state().dataCount(), 2);
        QCOMPARE(page->state().categoryKind(), 0);
        QVERIFY(rowsOf<CategoryStatWidget>(page).isEmpty());
        page->state().refresh();
        QTRY_COMPARE(page->state().dataCount(), 3);
        QCOMPARE(page->state().categoryKind(), 1);
        for (QWidget* row : page->rows())
            QVERIFY2(row->objectName() != QStringLiteral("stat_row_error"), qPrintable(row->objectName()));
    }

    void periodRowTaps()
    {
        save({bill(1, 0, 10, localDateTime(2024, 3, 2, 9)), bill(2, 0, 20, localDateTime(2024, 3, 5, 18))});
        BillStatPage* page = showLoaded();
        QList<StatDetailRowWidget*> rows = rowsOf<StatDetailRowWidget>(page);
        // Two days with bills give two day rows, and the Average row below them makes three.
        QVERIFY(rows.size() >= 3);
        // The Average row opens nothing.
        rows.last()->tap();
        QVERIFY(NamedPages::opened().isEmpty());
        rows.first()->tap();
        QCOMPARE(NamedPages::opened().size(), 1);
        const NamedPages::Opened opened = NamedPages::opened().first();
        QCOMPARE(opened.name, QString(PageNames::kBillListByDay));
        const DateFilter day = opened.args.value("filter").value<DateFilter>();
        QVERIFY(day.isRangeFilter());
        // A month is grouped by day, so the first group must be a DayStat; its time gives the day
        // that the first row's tap should have passed on.
        const auto* first = dynamic_cast<const DayStat*>(page->state().statistics().timeGroupStats->first().get());
        QVERIFY(first);
        QCOMPARE(day.start->date(), QDateTime::fromSecsSinceEpoch(first->time).date());
        QCOMPARE(opened.args.value("title").toString(), S::bill_list_title());

        // Month rows of a year open nothing.
        NamedPages::clearOpened();
        page->state().selection().setDateFilter(DateFilter::newYearFilter(2024));
        page->state().selection().bumpRefresh();
        QTRY_COMPARE(page->state().dataCount(), 2);
        rows = rowsOf<StatDetailRowWidget>(page);
        QVERIFY(!rows.isEmpty());
        for (StatDetailRowWidget* row : rows)
            row->tap();
        QVERIFY(NamedPages::opened().isEmpty());
    }

    void categoryRowOpensItsBills()
    {
        auto food = std::make_shared<Category>(QStringLiteral("Food"), 0);
        food->id = 31;
        food->level = 1;
        food->userid = kMe;
        food->bookId = BookManager::instance().getCurrentBookId();
        QVERIFY(CategoryDao().insertOrReplace(*food).ok());
        Bill b = bill(1, 0, 10, localDateTime(2024, 3, 2, 9));
        b.category = food;
        // The id is set beside the category object and has to match it, since the saved bill is
        // read back from the database.
        b.cateid = 31;
        save({b});
        BillStatPage* page = showLoaded();
        const QList<CategoryStatWidget*> rows = rowsOf<CategoryStatWidget>(page);
        QCOMPARE(rows.size(), 1);
        rows.first()->tap();
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().first().name, QString(PageNames::kBillListByCategorySheet));
        QCOMPARE(NamedPages::opened().first().args.value("withSubCategories").toBool(), false);
    }

    void rangeHintForMixedMonthStarts()
    {
        BillStatPage* page = showLoaded();
        auto* hint = page->findChild<QLabel*>(QStringLiteral("stat_range_hint"));
        QVERIFY(hint);
        // isVisibleTo asks whether the label would show if the page did, so the result does not
        // depend on the state of the window.
        QVERIFY(!hint->isVisibleTo(page));
        // One book starts its month on the 1st and the other on the 10th, so the same month covers
        // different days in each, which is what the hint tells the user.
        BookFilter books(bookStartingOn(1, 1));
        books.addBook(bookStartingOn(2, 10));
        page->state().selection().applyFilters(std::nullopt, &books, nullptr);
        QTRY_COMPARE(page->state().dataCount(), 2);
        // The page rebuilds its header on the next turn after the data.
        QTRY_VERIFY((hint = page->findChild<QLabel*>(QStringLiteral("stat_range_hint"))) && hint->isVisibleTo(page));
        QCOMPARE(hint->text(), S::book_range_multiple_not_same());
        page->state().selection().applyFilters(DateFilter::newYearFilter(2024), nullptr, nullptr);
        QTRY_COMPARE(page->state().dataCount(), 3);
        // The label is looked up again on each try, since a header rebuild may have replaced the
        // one found before.
        QTRY_VERIFY((hint = page->findChild<QLabel*>(QStringLiteral("stat_range_hint"))) && !hint->isVisibleTo(page));
    }

    void olderLoadIsDropped()
    {
        save({bill(1, 0, 10, localDateTime(2024, 3, 2, 9)), bill(2, 0, 99, localDateTime(2023, 6, 2, 9))});
        BillStatPage* page = showLoaded();
        StatPageState& selection = page->state().selection();
        // The two periods have different totals, 99 for 2023 and 10 for March 2024, so the final
        // figure tells which load won. No event loop turn runs between the two refreshes, so the
        // first is overtaken before it can deliver.
        selection.setDateFilter(DateFilter::newYearFilter(2023));
        page->state().refresh();
        selection.setDateFilter(DateFilter::create(2024, 3));
        page->state().refresh();
        QTRY_VERIFY(!page->state().presenter().isLoading());
        // Gives a late result from the overtaken load the chance to arrive and spoil the checks
        // below.
        QTest::qWait(20);
        QCOMPARE(page->state().dataCount(), 2);
        QCOMPARE(page->state().statistics().getTotalSpend(), 10.0);
        // Three loads were started, the opening one and two refreshes, but only two delivered,
        // hence a dataCount of 2.
        QCOMPARE(page->state().presenter().sequence(), 3);
    }

    void failedLoadKeepsTheFigures()
    {
        save({bill(1, 0, 10, localDateTime(2024, 3, 2, 9))});
        BillStatPage* page = showLoaded();
        QSignalSpy failed(&page->state().presenter(), &StatPresenterImpl::failed);
        QSqlQuery drop(db->db());
        // Without the table the reload's query must fail. The failure is reported once, dataCount
        // stays at 1, and both the statistics and the text on screen keep the earlier 10.
        QVERIFY(drop.exec(QStringLiteral("DROP TABLE user_bill")));
        EventBus::eventBus().sendEvent(QStringLiteral("bill.edit"));
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(page->state().dataCount(), 1);
        QCOMPARE(page->state().statistics().getTotalSpend(), 10.0);
        QCOMPARE(page->topItems()->cellWidgets().first()->money(), QStringLiteral("10.00"));
    }

    // All time read month by month reports progress; Cancel keeps the figures.
    void longLoadShowsProgressAndCancels()
    {
        QList<Bill> bills;
        // One bill of 1 in each of 40 consecutive months, January 2020 to April 2023, so an
        // all-time load has many steps to report and a known total of 40.
        for (int m = 0; m < 40; ++m)
            bills << bill(100 + m, 0, 1, localDateTime(2020, 1, 10, 9).addMonths(m));
        save(bills);
        BillStatPage* page = showLoaded();
        StatPresenterImpl& presenter = page->state().presenter();
        QSignalSpy progress(&presenter, &StatPresenterImpl::progressChanged);
        page->state().selection().setDateFilter(DateFilter());
        page->state().refresh();
        QVERIFY(presenter.showsProgress());
        QTRY_VERIFY(progress.size() >= 2);
        // The signal's first argument is the number of months done and the second the number to
        // do.
        QVERIFY(progress.last().at(1).toInt() > 1);
        // On a busy machine the run may have ended while the test waited.
        const bool running = presenter.isLoading();
        presenter.cancel();
        QVERIFY(!presenter.isLoading());
        QTest::qWait(20);
        // A load cancelled while running must deliver nothing, leaving 1; one that had already
        // ended has been counted, giving 2. The wait above lets a wrongly delivered result show
        // up.
        QCOMPARE(page->state().dataCount(), running ? 1 : 2);
        QVERIFY(page->busyBar()->isHidden());

        // A full run ends with every month counted.
        const int loads = page->state().dataCount();
        // Compared with the count just read, because that may be 1 or 2 depending on how the
        // cancel fell.
        page->state().refresh();
        QTRY_COMPARE(page->state().dataCount(), loads + 1);
        QCOMPARE(page->state().statistics().getTotalSpend(), 40.0);
        // Several months may share a turn; the last report still counts them all.
        QCOMPARE(progress.last().at(0).toInt(), progress.last().at(1).toInt());
    }

    // There is nothing to compare: the page is taken down with an all-time load just started, and
    // the test passes if the event loop turns that follow do not touch it.
    void leavingStopsTheLoad()
    {
        save({bill(1, 0, 10, localDateTime(2020, 3, 2, 9)), bill(2, 0, 10, localDateTime(2024, 3, 2, 9))});
        BillStatPage* page = showLoaded();
        page->state().selection().setDateFilter(DateFilter());
        page->state().refresh();
        host.reset();
        QTest::qWait(20);
    }

    void keyboard()
    {
        BillStatPage* page = showLoaded();
        // Key handling needs focus, and a widget gets focus only in an active window, so the
        // window is activated first and the focus waited for.
        host->widget.activateWindow();
        page->setFocus();
        QTRY_VERIFY(page->hasFocus());
        QTest::keyClick(page, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(periodText(page->state().selection().dateFilter()), QStringLiteral("2024-4"));
        QTRY_COMPARE(page->state().dataCount(), 2);
        // Within the bar's guard.
        QTest::keyClick(page, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(periodText(page->state().selection().dateFilter()), QStringLiteral("2024-4"));
        // The guard runs on the fake clock, so however long the load above took in real time, the
        // second key press still came at the same instant as the first. Moving the clock by 400 ms
        // lets the same key through.
        clock->advanceMs(400);
        QTest::keyClick(page, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(periodText(page->state().selection().dateFilter()), QStringLiteral("2024-3"));
        QTRY_COMPARE(page->state().dataCount(), 3);
        QTest::keyClick(page, Qt::Key_F5);
        QTRY_COMPARE(page->state().dataCount(), 4);
    }

    void paneHasNoBackAndPanelByWidth_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("panel");
        QTest::newRow("desktop") << QSize(1280, 800) << true;
        // Taller than wide and still expected to have the panel: width decides, with the change
        // somewhere between 600 and 820.
        QTest::newRow("portrait tablet") << QSize(820, 1180) << true;
        QTest::newRow("small tablet") << QSize(600, 900) << false;
        QTest::newRow("phone") << QSize(400, 860) << false;
    }

    void paneHasNoBackAndPanelByWidth()
    {
        QFETCH(QSize, size);
        QFETCH(bool, panel);
        BillStatPage* page = showLoaded(std::nullopt, size);
        QCOMPARE(page->panelSlot()->isVisibleTo(page), panel);
        // Passes both when the bar has no back button at all and when it has one that is hidden.
        QVERIFY(!page->appBar()->backButton() || !page->appBar()->backButton()->isVisible());
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included here, after the
// class.
ZV_TEST_MAIN(TestBillStatPage)
#include "tst_bill_stat_page.moc"
