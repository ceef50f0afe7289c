/*
 * Opens the filtered bill sheets (by flag, refund excess, fee or coupon, and type) on a temporary
 * database and compares the ids they list, newest first, and the header they show. A test saves
 * its bills before it opens the sheet, because the first load runs on opening and the helper waits
 * for that load alone. The signed-in user, clock and database are set up afresh before a test and
 * taken down after it. Later changes are announced to an open sheet by hand, as events on the
 * shared bus.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "db/bill_dao.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/bill/bill_item_widget.h"
#include "ui/bill/list/bill_list_by_bill_flag.h"
#include "ui/bill/list/bill_list_by_refund_diff.h"
#include "ui/bill/list/bill_list_by_transfee_sheet.h"
#include "ui/bill/list/bill_list_by_type_sheet.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/sheet/sheet_title_widget.h"

#include <QLabel>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

// The user hook returns kMe, and bill() gives bills to kMe unless told otherwise. kOther is the
// second member whose bill the member filter has to tell apart.
const QString kMe = QStringLiteral("10086");
const QString kOther = QStringLiteral("20002");
// bill() writes this id into the bills and sharedBook() carries it too, so the two match. A bill
// moved to another book drops out of the sheet, as periodAndBooksBoundTheList shows with book 8.
constexpr qint64 kBook = 7;

Book sharedBook()
{
    return Book(kBook, kMe);
}

// Adds to makeBill() what decides whether a sheet lists the bill at all: user, book and a status
// that is not deleted. Tests that need a stray bill change one of these fields afterwards, so that
// a missing id has a single cause.
Bill bill(qint64 id, int type, double money, qint64 time, const QString& user = kMe)
{
    Bill b = makeBill(id, type, money, time);
    b.userid = user;
    b.bookId = kBook;
    b.status = Bill::kStatusSynced;
    return b;
}

// The flag goes to setFlag() in one call, so a bill with both flags is made by joining them with |
// in the argument.
Bill flagged(qint64 id, int flag, qint64 time)
{
    Bill b = bill(id, Bill::kSpend, 10, time);
    b.setFlag(flag);
    return b;
}

/// A bill with refunds of the given amounts; the refund bills are saved too.
QList<Bill> withRefunds(Bill b, const QList<double>& amounts)
{
    // The loop below dereferences refundBills, so it relies on this call having set it, also for
    // the empty amounts of the "spend without refunds" row.
    addRefunds(b, amounts);
    QList<Bill> out{b};
    for (Bill refund : *b.refundBills) {
        // A refund takes over user and book from its bill, so both rows belong to the same account
        // and book in the table.
        refund.userid = b.userid;
        refund.bookId = b.bookId;
        refund.status = Bill::kStatusSynced;
        out << refund;
    }
    // Only the copy in the list loses its nested refunds; the loop above read them from b. The
    // refunds are then handed to save() purely as rows of their own, and the sheet has to bring
    // bill and refunds together from the table.
    out.first().refundBills.reset();
    return out;
}

void save(const QList<Bill>& bills)
{
    // QVERIFY leaves just this helper when it fails, not the calling test. A failed save is
    // recorded as a failure, but the test carries on and may report a wrong list as well.
    QVERIFY(BillDao().saveAll(bills).ok());
}

// A higher day gives a later time, so bills dated dec(1) and dec(3) are expected in the order 3,
// 1. These times lie inside the month that december() selects.
qint64 dec(int day)
{
    return localTime(2026, 12, day);
}

DateFilter december()
{
    return DateFilter::create(2026, 12);
}

// Gives an empty string when the header is something other than a title widget, as when the flag
// sheet shows segments. A comparison with a real title then fails cleanly instead of dereferencing
// null.
QString headerTitle(const AbsListSheetWidget& sheet)
{
    auto* header = qobject_cast<SheetTitleWidget*>(sheet.header());
    return header ? header->titleLabel()->text() : QString();
}

// Keeps the order of the sheet's items, so comparing with a list of ids checks the sorting as well
// as the selection.
QList<qint64> shownIds(const AbsBillListByFilterSheet& sheet)
{
    return idsOf(sheet.items());
}

} // namespace

// Makes DateFilter known to the meta-type system for the "date" column of fullDates_data. The
// macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(zv::DateFilter)

class TestBillListByFilter : public QObject
{
    Q_OBJECT

private:
    /// Opens the sheet and waits for its first local load.
    template <class Sheet, class... Args> static std::unique_ptr<Sheet> open(Args&&... args)
    {
        // The caller owns the sheet through this pointer. Being a local of the test, it is
        // destroyed before cleanup() takes away the database and the clock.
        std::unique_ptr<Sheet> sheet(BasePage::create<Sheet>(std::forward<Args>(args)...));
        sheet->resize(500, 700);
        sheet->show();
        // A timeout only prints a warning and the sheet is still returned, so a sheet that hangs
        // shows up as a failed comparison in the test that opened it.
        if (!QTest::qWaitFor([&] { return !sheet->isLoading(); }))
            qWarning("the sheet kept loading");
        return sheet;
    }

    // The two amounts are both doubles and notBudget comes first, so swapping them compiles
    // without complaint. They decide the header and, when exactly one is non-zero, the list too;
    // otherwise initTab picks the list.
    static std::unique_ptr<BillListByBillFlag> openFlag(double notBudget, double notCount, int initTab,
                                                        std::optional<CategoryFilter> cate = std::nullopt)
    {
        BookFilter books(sharedBook());
        BillListByBillFlag::Named named;
        named.initTab = initTab;
        named.cateFilter = std::move(cate);
        return open<BillListByBillFlag>(QStringLiteral("Given"), december(), books, nullptr, notBudget,
                                        notCount, named);
    }

private Q_SLOTS:
    // The expected titles are English literals, so the language is fixed before the first data
    // function runs.
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }
    void init()
    {
        m_clock = std::make_unique<FakeClock>();
        // Places the current time inside december() and makes 2026 the current year, which the row
        // "a month of this year" in fullDates_data takes for granted.
        m_clock->setNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        m_db = std::make_unique<TempDatabase>();
        // Has to agree with the default user of bill(), or the saved bills would belong to
        // somebody else.
        CoreHooks::userId = [] { return kMe; };
    }
    void cleanup()
    {
        // The bus is shared by the whole process, so it is emptied here to keep one test's
        // subscriptions out of the next.
        EventBus::eventBus().clear();
        CoreHooks::userId = [] { return QString(); };
        // Torn down in the reverse of the order in init(): the database goes while the fake clock
        // is still in place.
        m_db.reset();
        m_clock.reset();
    }

    void flagTitleAndListFollowTheAmounts_data()
    {
        QTest::addColumn<double>("notBudget");
        QTest::addColumn<double>("notCount");
        QTest::addColumn<int>("initTab");
        QTest::addColumn<QString>("title"); // empty: the two segments
        // The index expected to be selected when there are two segments. Rows with a title use -1,
        // which is not compared.
        QTest::addColumn<int>("segment");
        QTest::addColumn<QList<qint64>>("ids");
        // Bills 1 and 3 carry the not-count flag, bills 2 and 3 the not-budget flag, dated 1 to 3
        // December in id order. Newest first, that makes 3, 1 and 3, 2.
        const QList<qint64> notCount{3, 1};
        const QList<qint64> notBudget{3, 2};
        const QString countTitle = QStringLiteral("Exclude from Income & Expense's bills");
        const QString budgetTitle = QStringLiteral("Exclude from Budget's bills");
        QTest::newRow("only not counted, tab 1") << 0.0 << 8.0 << 1 << countTitle << -1 << notCount;
        // Same result as with tab 1: when one amount alone is set, it decides the list and the tab
        // is ignored.
        QTest::newRow("only not counted, tab 0") << 0.0 << 8.0 << 0 << countTitle << -1 << notCount;
        QTest::newRow("only not in budget, tab 0") << 12.5 << 0.0 << 0 << budgetTitle << -1 << notBudget;
        QTest::newRow("both, tab 1") << 12.5 << 8.0 << 1 << QString() << 1 << notBudget;
        QTest::newRow("both, tab 0") << 12.5 << 8.0 << 0 << QString() << 0 << notCount;
        // Amounts of -3 and -4 bring up both segments just as 12.5 and 8 do, so the sheet must ask
        // whether an amount differs from zero, not whether it is positive.
        QTest::newRow("negative amounts count as set") << -3.0 << -4.0 << 0 << QString() << 0 << notCount;
        // With both amounts at zero the caller's title stays and the tab alone chooses: 0 gives
        // the not-count list, while 2 still gives the not-budget list.
        QTest::newRow("neither, tab 0") << 0.0 << 0.0 << 0 << QStringLiteral("Given") << -1 << notCount;
        QTest::newRow("neither, tab 2") << 0.0 << 0.0 << 2 << QStringLiteral("Given") << -1 << notBudget;
    }

    void flagTitleAndListFollowTheAmounts()
    {
        QFETCH(double, notBudget);
        QFETCH(double, notCount);
        QFETCH(int, initTab);
        QFETCH(QString, title);
        QFETCH(int, segment);
        // Bill 4 has no flag and appears in none of the expected lists, so it would expose a sheet
        // that lists the whole month.
        save({flagged(1, BillExtra::kFlagNotCount, dec(1)), flagged(2, BillExtra::kFlagNotBudget, dec(2)),
              flagged(3, BillExtra::kFlagNotCount | BillExtra::kFlagNotBudget, dec(3)),
              bill(4, 0, 5, dec(4))});
        auto sheet = openFlag(notBudget, notCount, initTab);
        // Segments and title exclude each other: with segments the header must not be a title
        // widget, and with a title the segments pointer must be null.
        if (title.isEmpty()) {
            QVERIFY(sheet->segments());
            QCOMPARE(sheet->segments()->items(),
                     (QStringList{S::bill_flag_not_count(), S::bill_flag_not_budget()}));
            QCOMPARE(sheet->segments()->selectedIndex(), segment);
            QVERIFY(!qobject_cast<SheetTitleWidget*>(sheet->header()));
        } else {
            QVERIFY(!sheet->segments());
            QCOMPARE(headerTitle(*sheet), title);
        }
        // QTEST looks up the "ids" column itself, which is why that column is not fetched above.
        QTEST(shownIds(*sheet), "ids");
    }

    void segmentsSwitchTheListAndBillWithBothFlagsIsInEach()
    {
        save({flagged(1, BillExtra::kFlagNotCount, dec(1)), flagged(2, BillExtra::kFlagNotBudget, dec(2)),
              flagged(3, BillExtra::kFlagNotCount | BillExtra::kFlagNotBudget, dec(3))});
        auto sheet = openFlag(12.5, 8.0, 1);
        QCOMPARE(shownIds(*sheet), (QList<qint64>{3, 2}));
        // A click on the first segment.
        SwitchButton* seg = sheet->segments();
        // The segments are areas of one widget, so the click is aimed at the centre of the first
        // area instead of at a child widget.
        QTest::mouseClick(seg, Qt::LeftButton, {}, seg->itemRect(0).center());
        QCOMPARE(sheet->flagFilter(), BillListByBillFlag::kNotCount);
        QCOMPARE(seg->selectedIndex(), 0);
        // Nothing waits between the click and this check. The other list has to be in place when
        // the click returns, without the sheet going back to loading.
        QCOMPARE(shownIds(*sheet), (QList<qint64>{3, 1}));
        QVERIFY(!sheet->isLoading());
        sheet->selectSegment(1);
        QCOMPARE(shownIds(*sheet), (QList<qint64>{3, 2}));
    }

    // Both bills have the same flag, book and month and differ only in category, 501 against 502.
    // If bill 2 shows up, the category filter was not applied.
    void flagSheetKeepsToTheSingleCategory()
    {
        Bill inCate = flagged(1, BillExtra::kFlagNotCount, dec(1));
        inCate.cateid = 501;
        Bill elsewhere = flagged(2, BillExtra::kFlagNotCount, dec(2));
        elsewhere.cateid = 502;
        save({inCate, elsewhere});
        Category cate;
        cate.id = 501;
        cate.name = QStringLiteral("Food");
        auto sheet = openFlag(0, 10, 0, CategoryFilter::newSingle(cate));
        QCOMPARE(shownIds(*sheet), (QList<qint64>{1}));
    }

    // A spending-like bill is listed when its refunds add up to more than its own money: 20 + 40 =
    // 60 against 50 is listed, 60 + 40 = 100 against 100 is not. Equality is the edge these rows
    // guard.
    void refundDifference_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("money");
        QTest::addColumn<QList<double>>("refunds");
        QTest::addColumn<bool>("listed");
        QTest::newRow("reimbursable 50, refunds 60")
            << int(Bill::kBaoxiao) << 50.0 << QList<double>{20, 40} << true;
        QTest::newRow("spend 100, refunds 120") << int(Bill::kSpend) << 100.0 << QList<double>{120} << true;
        QTest::newRow("spend 50, refunds exactly 50")
            << int(Bill::kSpend) << 50.0 << QList<double>{50} << false;
        QTest::newRow("spend 100, refunds exactly 100")
            << int(Bill::kSpend) << 100.0 << QList<double>{60, 40} << false;
        QTest::newRow("interest paid 5, refunds 6")
            << int(Bill::kDebtInterestOut) << 5.0 << QList<double>{6} << true;
        // Refunds of 500 against 10 are far above the amount, so for income and transfer the type
        // alone can keep the bill out.
        QTest::newRow("income with large refunds")
            << int(Bill::kIncome) << 10.0 << QList<double>{500} << false;
        QTest::newRow("transfer with large refunds")
            << int(Bill::kTransfer) << 10.0 << QList<double>{500} << false;
        QTest::newRow("spend without refunds") << int(Bill::kSpend) << 10.0 << QList<double>{} << false;
    }

    void refundDifference()
    {
        QFETCH(int, type);
        QFETCH(double, money);
        QFETCH(QList<double>, refunds);
        QFETCH(bool, listed);
        // The refunds are saved as bills of the same user and book, yet the expected list holds at
        // most bill 1: they must not appear as entries themselves.
        save(withRefunds(bill(1, type, money, dec(5)), refunds));
        BookFilter books(sharedBook());
        auto sheet = open<BillListByRefundDiff>(QStringLiteral("Refunds"), december(), books, nullptr);
        QCOMPARE(headerTitle(*sheet), QStringLiteral("Refunds"));
        QCOMPARE(shownIds(*sheet), listed ? QList<qint64>{1} : QList<qint64>{});
    }

    // Calls the predicate directly, without sheet or database. Neither a bill that had no refunds
    // added nor one whose extension is reset to its default may match.
    void refundDifferenceWithoutExtensionIsNotListed()
    {
        Bill b = bill(1, Bill::kSpend, 10, dec(5));
        QVERIFY(!BillListByRefundDiff::matches(b));
        b.extra = BillExtra();
        QVERIFY(!BillListByRefundDiff::matches(b));
    }

    // A data function runs after initTestCase() but before init(). The English titles can
    // therefore be read here, while there is no database yet.
    void feeAndCouponSheets_data()
    {
        QTest::addColumn<bool>("isFee");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("fee") << true << S::transfee_list_fee() << QList<qint64>{1};
        QTest::newRow("coupon") << false << S::transfee_list_coupon() << QList<qint64>{2};
    }

    void feeAndCouponSheets()
    {
        QFETCH(bool, isFee);
        Bill fee = bill(1, Bill::kTransfer, 100, dec(3));
        // The sign tells the two apart: 2 makes the bill a fee, -2 makes it a coupon.
        fee.setFeeOrCoupon(2);
        Bill coupon = bill(2, Bill::kTransfer, 100, dec(2));
        coupon.setFeeOrCoupon(-2);
        Bill plain = bill(3, Bill::kTransfer, 100, dec(1));
        Bill noExtra = bill(4, Bill::kSpend, 100, dec(1));
        // Bills 3 and 4 have neither a fee nor a coupon and must be missing from both sheets.
        plain.extra = BillExtra();
        save({fee, coupon, plain, noExtra});
        BookFilter books(sharedBook());
        auto sheet = open<BillListByTransfeeSheet>(december(), books, nullptr, isFee);
        QTEST(headerTitle(*sheet), "title");
        QTEST(shownIds(*sheet), "ids");
    }

    // Two transfers are mixed with a spending and a refund inside the same month, so nothing but
    // the type can separate them.
    void typeSheetListsOneType()
    {
        save({bill(1, Bill::kTransfer, 1, dec(1)), bill(2, Bill::kSpend, 1, dec(2)),
              bill(3, Bill::kTransfer, 1, dec(3)), bill(4, Bill::kRefund, 1, dec(4))});
        BookFilter books(sharedBook());
        auto sheet = open<BillListByTypeSheet>(QStringLiteral("Transfers"), december(), books, nullptr,
                                               int(Bill::kTransfer));
        QCOMPARE(headerTitle(*sheet), QStringLiteral("Transfers"));
        QCOMPARE(shownIds(*sheet), (QList<qint64>{3, 1}));
    }

    // Each stray bill breaks one condition. Bill 1 is an hour before December starts, bill 5 falls
    // on the first moment of January, bill 3 is in book 8 and bill 4 is deleted. Bill 2, on the
    // last day of the month, has to stay.
    void periodAndBooksBoundTheList()
    {
        Bill otherBook = bill(3, Bill::kTransfer, 1, dec(3));
        otherBook.bookId = 8;
        Bill deleted = bill(4, Bill::kTransfer, 1, dec(4));
        deleted.status = Bill::kStatusDeleted;
        save({bill(1, Bill::kTransfer, 1, localTime(2026, 11, 30, 23)), bill(2, Bill::kTransfer, 1, dec(31)),
              otherBook, deleted, bill(5, Bill::kTransfer, 1, localTime(2027, 1, 1, 0))});
        BookFilter books(sharedBook());
        auto sheet =
            open<BillListByTypeSheet>(QStringLiteral("T"), december(), books, nullptr, int(Bill::kTransfer));
        QCOMPARE(shownIds(*sheet), (QList<qint64>{2}));
    }

    void memberFilter_data()
    {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QList<qint64>>("ids");
        // The single entry "-" is a marker for passing no filter at all. The next row passes a
        // filter object with no members; both must leave the list unrestricted.
        QTest::newRow("no member filter") << QStringList{QStringLiteral("-")} << QList<qint64>{3, 2, 1};
        QTest::newRow("filter without members") << QStringList{} << QList<qint64>{3, 2, 1};
        QTest::newRow("one member") << QStringList{kOther} << QList<qint64>{2};
        QTest::newRow("two members") << QStringList{kOther, kMe} << QList<qint64>{3, 2, 1};
        QTest::newRow("a member without bills") << QStringList{QStringLiteral("30003")} << QList<qint64>{};
    }

    void memberFilter()
    {
        QFETCH(QStringList, members);
        save({bill(1, Bill::kTransfer, 1, dec(1)), bill(2, Bill::kTransfer, 1, dec(2), kOther),
              bill(3, Bill::kTransfer, 1, dec(3))});
        BookFilter books(sharedBook());
        BookMemberFilter filter;
        // In the marker row the loop below still adds "-" as a member, but that filter is not
        // handed to the sheet.
        const bool none = members == QStringList{QStringLiteral("-")};
        for (const QString& id : std::as_const(members)) {
            filter.addMember(BookMember(kBook, id));
        }
        auto sheet = open<BillListByTypeSheet>(QStringLiteral("T"), december(), books,
                                               none ? nullptr : &filter, int(Bill::kTransfer));
        QTEST(shownIds(*sheet), "ids");
        // The sheet keeps its own copy: later changes of the caller's filter do not reach it.
        filter.addMember(BookMember(kBook, QStringLiteral("40004")));
        // No filter must stay null in the sheet. The row with an empty filter, in contrast, needs
        // a non-null one with zero members, because the other branch dereferences it.
        if (none)
            QVERIFY(!sheet->memberFilter());
        else
            QCOMPARE(sheet->memberFilter()->members().size(), members.size());
    }

    // Rows need the year in their date when the period can hold more than one year, as all time or
    // a range across New Year does. The time column puts the bill inside the period, so that there
    // is a row to inspect.
    void fullDates_data()
    {
        QTest::addColumn<DateFilter>("date");
        QTest::addColumn<bool>("full");
        QTest::addColumn<qint64>("time");
        QTest::newRow("a month of this year") << DateFilter::create(2026, 12) << false << dec(1);
        QTest::newRow("a year") << DateFilter::newYearFilter(2026) << false << dec(1);
        QTest::newRow("all time") << DateFilter() << true << dec(1);
        // The range ends on 31 January at midnight, yet the bill at 23:00 that day must be listed:
        // the last day counts in full.
        QTest::newRow("December to January")
            << DateFilter().setTimeRangeFilter(QDateTime(QDate(2025, 12, 1), QTime(0, 0)),
                                               QDateTime(QDate(2026, 1, 31), QTime(0, 0)))
            << true << localTime(2026, 1, 31, 23);
        QTest::newRow("a range inside one year")
            << DateFilter().setTimeRangeFilter(QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                               QDateTime(QDate(2026, 12, 31), QTime(0, 0)))
            << false << dec(1);
    }

    void fullDates()
    {
        QFETCH(DateFilter, date);
        QFETCH(bool, full);
        QFETCH(qint64, time);
        save({bill(1, Bill::kTransfer, 1, time)});
        BookFilter books(sharedBook());
        auto sheet =
            open<BillListByTypeSheet>(QStringLiteral("T"), date, books, nullptr, int(Bill::kTransfer));
        QCOMPARE(sheet->fullDate(), full);
        QCOMPARE(shownIds(*sheet), (QList<qint64>{1}));
        // Row widgets are built lazily and may not exist yet when loading ends, hence the retry.
        QTRY_VERIFY(sheet->list()->rowWidget(0));
        auto* row = qobject_cast<BillItemWidget*>(sheet->list()->rowWidget(0));
        QVERIFY(row);
        QVERIFY(row->options().showDate);
        QCOMPARE(row->options().fullDate, full);
        // The bill is dated 2026 in all rows, so its date text has to contain "2026" exactly when
        // full dates are on.
        QCOMPARE(row->row().date.contains(QStringLiteral("2026")), full);
    }

    void deleteRemovesExactlyThatRowAndAddChangesNothing()
    {
        save({bill(1, Bill::kTransfer, 1, dec(1)), bill(2, Bill::kTransfer, 1, dec(2)),
              bill(3, Bill::kTransfer, 1, dec(3))});
        BookFilter books(sharedBook());
        auto sheet =
            open<BillListByTypeSheet>(QStringLiteral("T"), december(), books, nullptr, int(Bill::kTransfer));
        // There is no subscription to "bill.add", which is why the add at the end of this test
        // leaves the list alone.
        QCOMPARE(sheet->subscribedEvents(),
                 (QStringList{QStringLiteral("bill.edit"), QStringLiteral("bill.delete")}));

        // An id that is not listed, and then an event without any bill, must both leave the three
        // rows as they are.
        EventBus::eventBus().sendEvent(QStringLiteral("bill.delete"),
                                       QVariant::fromValue(bill(99, 2, 1, dec(1))));
        QCOMPARE(shownIds(*sheet), (QList<qint64>{3, 2, 1}));
        EventBus::eventBus().sendEvent(QStringLiteral("bill.delete"));
        QCOMPARE(shownIds(*sheet), (QList<qint64>{3, 2, 1}));
        // The row goes although the bill is still in the table: no query is made.
        EventBus::eventBus().sendEvent(QStringLiteral("bill.delete"),
                                       QVariant::fromValue(bill(2, 2, 1, dec(2))));
        QCOMPARE(shownIds(*sheet), (QList<qint64>{3, 1}));
        QCOMPARE(sheet->list()->rowCount(), 2);

        // Bill 5 is really in the table and fits type, book and month. Any reload would bring it
        // in, so its absence shows that none took place.
        save({bill(5, Bill::kTransfer, 1, dec(5))});
        EventBus::eventBus().sendEvent(QStringLiteral("bill.add"),
                                       QVariant::fromValue(bill(5, 2, 1, dec(5))));
        QCOMPARE(shownIds(*sheet), (QList<qint64>{3, 1}));
    }

    void editReloadsWithoutTheIndicator()
    {
        save({bill(1, Bill::kTransfer, 1, dec(1)), bill(2, Bill::kTransfer, 1, dec(2))});
        BookFilter books(sharedBook());
        auto sheet =
            open<BillListByTypeSheet>(QStringLiteral("T"), december(), books, nullptr, int(Bill::kTransfer));
        Bill changed = bill(2, Bill::kSpend, 1, dec(2));
        // The event names bill 2 only, but bill 3 is new in the table as well. Ending with 3, 1
        // takes a fresh read of the whole list: bill 2 leaves because it is now a spending, and
        // bill 3 comes in unannounced.
        save({changed, bill(3, Bill::kTransfer, 1, dec(3))});
        EventBus::eventBus().sendEvent(QStringLiteral("bill.edit"), QVariant::fromValue(changed));
        QVERIFY(!sheet->isLoading());
        QVERIFY(!sheet->loadingIndicator());
        QCOMPARE(shownIds(*sheet), (QList<qint64>{3, 1}));
    }

    void emptyListShowsTheHint()
    {
        BookFilter books(sharedBook());
        auto sheet =
            open<BillListByTypeSheet>(QStringLiteral("T"), december(), books, nullptr, int(Bill::kTransfer));
        QVERIFY(!sheet->isLoading());
        auto* hint = qobject_cast<EmptyListHintWidget*>(sheet->emptyPlaceHolder());
        QVERIFY(hint);
        QVERIFY(hint->findChild<QLabel*>());
        bool found = false;
        // The hint may hold several labels, so one of them having the English text is enough.
        for (QLabel* label : hint->findChildren<QLabel*>())
            found = found || label->text() == QStringLiteral("No data found");
        QVERIFY(found);
    }

    void signedOutListsOnlyBillsWithoutUserOfTheDefaultBook()
    {
        // Has to be replaced before the sheet opens, since the first load already depends on the
        // user. init() puts kMe back for the next test.
        CoreHooks::userId = [] { return QString(); };
        Bill mine = bill(1, Bill::kTransfer, 1, dec(1));
        mine.bookId = Book::kDefaultBookId;
        // The empty user is passed explicitly because bill() would otherwise fill in kMe. The two
        // bills then share book, type and month and differ in their user, so that alone decides
        // which one is listed.
        Bill noUser = bill(2, Bill::kTransfer, 1, dec(2), QString());
        noUser.bookId = Book::kDefaultBookId;
        save({mine, noUser});
        BookFilter books(Book(Book::kDefaultBookId, QString()));
        auto sheet =
            open<BillListByTypeSheet>(QStringLiteral("T"), december(), books, nullptr, int(Bill::kTransfer));
        QCOMPARE(shownIds(*sheet), (QList<qint64>{2}));
    }

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<TempDatabase> m_db;
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
ZV_TEST_MAIN(TestBillListByFilter)
#include "tst_bill_list_by_filter.moc"
