// A search's result read a month at a time into an index of rows and
// totals: the same bills, in the same order, the same rows and the same
// month and result totals as the whole list grouped by month, over random
// books with every kind of bill. The index's totals are the database's
// sums; the list's are its bills' own, added one by one: every amount and
// count of both must agree to the cent.
#include "core/core_hooks.h"
#include "core/date_utils.h"
#include "db/bill_dao.h"
#include "db/bill_search_reader.h"
#include "db/bill_search_rows.h"
#include "model/billlist/bill_group_month.h"
#include "model/billlist/range_bill_list_month.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "model/filter/types_filter.h"
#include "support/bill_builder.h"
#include "support/random_bill_book.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QTest>

using namespace zv;
using zv::test::RandomBillBook;
using zv::test::TempDatabase;

namespace {

const QString kUser = QStringLiteral("u-me");

// Goes through totalSpend(), totalIncome() and the flag totals, which are calls and not plain
// fields, so it checks figures that allFields() doesn't ask for. Each arg() fills the lowest
// marker left, so the calls must stay in the order of the numbers.
QString figures(const StatSet& s)
{
    return QStringLiteral("spend %1 income %2 refund %3/%4/%5 baoxiao %6/%7/%8 transfer %9/%10 fee %11/%12 "
                          "flags %13/%14 images %15")
        .arg(s.totalSpend(), 0, 'f', 2)
        .arg(s.totalIncome(), 0, 'f', 2)
        .arg(s.refund, 0, 'f', 2)
        .arg(s.refundIncome, 0, 'f', 2)
        .arg(s.refundSpend, 0, 'f', 2)
        .arg(s.totalBaoXiao, 0, 'f', 2)
        .arg(s.baoxiaoSpend, 0, 'f', 2)
        .arg(s.baoxiaoIncome, 0, 'f', 2)
        .arg(s.transfer, 0, 'f', 2)
        .arg(s.creditHuanKuan, 0, 'f', 2)
        .arg(s.transferFee, 0, 'f', 2)
        .arg(s.coupon, 0, 'f', 2)
        .arg(s.totalFlagCount(), 0, 'f', 2)
        .arg(s.totalFlagBudget(), 0, 'f', 2)
        .arg(s.imageCount);
}

/// Every amount (to the cent) and count of a set, as texts.
QStringList allFields(const StatSet& s)
{
    QStringList out;
    // The set lists its own fields, so one added to StatSet::fields() is compared here without a
    // change to this test.
    for (const StatSet::Field& f : StatSet::fields()) {
        // A field points to either an amount or a count; a null money pointer means the count is
        // the one to read.
        const QString value = f.money ? QString::number(s.*f.money, 'f', 2) : QString::number(s.*f.count);
        // Sums added in another order may end a hair below zero, and -0.001 prints as "-0.00".
        // That equals "0.00" to the cent, so the sign is dropped.
        out << QLatin1String(f.name) + QLatin1Char('=') + (value == QLatin1String("-0.00") ? QStringLiteral("0.00") : value);
    }
    return out;
}

/// The rows of a grouped list as text: a header with its month's figures,
/// a bill by its id, a pack by its records.
QStringList rowsOf(const RangeBillListMonth& list)
{
    QStringList out;
    for (const BillListRow& row : list.rows) {
        if (row.isGroup()) {
            // The cast is unchecked: it relies on RangeBillListMonth making its groups as
            // BillGroupMonth.
            const QString title = static_cast<const BillGroupMonth&>(*row.group).getTitle();
            // One line for each field lets a failed comparison name the month and the figure that
            // differ.
            for (const QString& field : allFields(row.group->stat))
                out << QStringLiteral("month %1: %2").arg(title, field);
        } else if (row.bill->type == Bill::kPack) {
            QStringList ids;
            for (const Bill& b : *row.bill->packBills)
                ids << QString::number(b.id);
            out << QStringLiteral("pack %1").arg(ids.join(QLatin1Char(',')));
        } else {
            out << QStringLiteral("bill %1%2").arg(row.bill->id).arg(row.bill->isGroupLast ? " last" : "");
        }
    }
    return out;
}

// Must write exactly the same texts as the overload for the list, since the tests compare the two
// line by line; change them together.
QStringList rowsOf(const BillSearchRows& index)
{
    QStringList out;
    for (int r = 0; r < index.rowCount(); ++r) {
        const BillSearchRows::Row& row = index.row(r);
        if (row.kind == BillSearchRows::Kind::Group) {
            // What row.first counts depends on the kind: for a header it is a place among the
            // months, for a bill or a pack a place among the bill ids.
            const BillSearchRows::Month& month = index.months().at(row.first);
            for (const QString& field : allFields(month.stat))
                out << QStringLiteral("month %1: %2").arg(index.group(row.first)->getTitle(), field);
        } else if (row.kind == BillSearchRows::Kind::Pack) {
            QStringList ids;
            // A pack's records lie next to each other among the ids: first 4 and count 3 mean the
            // ids at 4, 5 and 6.
            for (int i = 0; i < row.count; ++i)
                ids << QString::number(index.billId(row.first + i));
            out << QStringLiteral("pack %1").arg(ids.join(QLatin1Char(',')));
        } else {
            out << QStringLiteral("bill %1%2").arg(index.billId(row.first)).arg(row.groupLast ? " last" : "");
        }
    }
    return out;
}

} // namespace

class TestBillSearchRows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempDatabase> m_db;

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<TempDatabase>(QStringLiteral("search_rows"));
        CoreHooks::userId = [] { return kUser; };
    }
    void cleanup()
    {
        CoreHooks::userId = nullptr;
        m_db.reset();
    }

    void readsWhatTheWholeListShows_data()
    {
        // Each row is one search run both ways. The rows with quickRows above 0 repeat kinds of
        // search already covered with 0, so that months handed out before their totals must end in
        // the same result.
        QTest::addColumn<QList<qint64>>("books");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("newestFirst");
        QTest::addColumn<QList<int>>("types");
        // The rows handed out before their totals, which come later.
        QTest::addColumn<int>("quickRows");
        const QList<int> all{TypesFilter::kAll};
        const QList<qint64> every{501, 502, 503, -1};
        QTest::newRow("one book") << QList<qint64>{501} << QString() << true << all << 0;
        QTest::newRow("every book") << every << QString() << true << all << 0;
        QTest::newRow("every book, oldest first") << every << QString() << false << all << 0;
        QTest::newRow("a category name") << QList<qint64>{501, 502} << QStringLiteral("Top") << true << all << 0;
        QTest::newRow("an amount or a remark") << every << QStringLiteral("1") << true << all << 0;
        QTest::newRow("nothing found") << QList<qint64>{501, 502} << QStringLiteral("no such words") << true << all
                                       << 0;
        QTest::newRow("reimbursable spending") << every << QString() << true << QList<int>{Bill::kBaoxiao} << 0;
        QTest::newRow("spending and income of a category")
            << every << QStringLiteral("Top") << false << QList<int>{Bill::kSpend, Bill::kIncome} << 0;
        QTest::newRow("transfers and debts")
            << every << QString() << true
            << QList<int>{Bill::kTransfer, Bill::kCreditRepay, Bill::kDebtBorrow, Bill::kDebtInterestIn,
                          Bill::kDebtInterestOut, Bill::kRefund, Bill::kBaoxiaoRecord}
            << 0;
        QTest::newRow("every book, a first screen before its totals") << every << QString() << true << all << 60;
        QTest::newRow("a category, oldest first, a first screen before its totals")
            << QList<qint64>{501, 502} << QStringLiteral("Top") << false << all << 60;
        QTest::newRow("reimbursements, a first screen before its totals")
            << every << QString() << true << QList<int>{Bill::kBaoxiao, Bill::kBaoxiaoRecord, Bill::kRefund} << 60;
        // A limit far above the rows of this book, so no month has to wait for totals and all of
        // them are filled in afterwards.
        QTest::newRow("every month before its totals") << every << QString() << true << all << 1000000;
    }
    void readsWhatTheWholeListShows()
    {
        QFETCH(QList<qint64>, books);
        QFETCH(QString, keyword);
        QFETCH(bool, newestFirst);
        QFETCH(QList<int>, types);
        QFETCH(int, quickRows);
        RandomBillBook random(7);
        QVERIFY(random.writeCategories());
        QVERIFY(random.writeBills(1500));
        BookFilter filter;
        for (qint64 id : books)
            filter.addAll({Book(id, kUser)});
        TypesFilter all(false);
        for (const int type : types)
            all.add(type);
        const DateFilter allTime;

        const BillDao dao;
        // The reference result: every bill read in one go, then grouped and added up by the list
        // in memory.
        DbResult<QList<Bill>> whole =
            dao.search(kUser, keyword, allTime, nullptr, all, filter, nullptr, nullptr, false, true, newestFirst);
        QVERIFY(whole.ok());
        RangeBillListMonth list;
        list.refresh(whole.value());

        // Takes the same arguments as search() above except the order, which goes to
        // BillSearchRows instead. If the two calls drift apart, the test compares two different
        // searches.
        DbResult<QList<BillDao::Conditions>> arms =
            dao.searchArms(kUser, keyword, allTime, nullptr, all, filter, nullptr, nullptr, false, true);
        QVERIFY(arms.ok());
        BillSearchRows index(arms.value(), newestFirst, std::nullopt);
        index.setQuickRows(quickRows);
        int months = 0;
        while (!index.isComplete()) {
            const DbResult<bool> read = index.readNextMonth();
            QVERIFY2(read.ok(), qPrintable(read.ok() ? QString() : read.error()));
            // True counts as 1, so this counts the reads that brought a month. A read that brings
            // none returns false and adds nothing, and the sum must equal the months the index
            // holds.
            months += read.value();
        }
        QCOMPARE(months, index.months().size());
        QVERIFY(index.totalsKnown());
        QCOMPARE(index.billCount(), qint64(whole.value().size()));
        QCOMPARE(rowsOf(index), rowsOf(list));
        QCOMPARE(allFields(index.total()), allFields(list.stat));
        // Comes after allFields() because it compares the totals worked out from those fields.
        QCOMPARE(figures(index.total()), figures(list.stat));
        QCOMPARE(index.typeCounts(), list.typeCountMap);
        // Makes sure the "nothing found" row really finds nothing; for the other keywords the
        // first half is true and the check passes.
        QVERIFY(keyword != QLatin1String("no such words") || index.rowCount() == 0);

        // The rows read whole are the list's bills, in its order.
        const DbResult<QList<std::shared_ptr<Bill>>> shown = index.readRows(0, index.rowCount());
        QVERIFY(shown.ok());
        QCOMPARE(shown.value().size(), list.rows.size());
        for (qsizetype r = 0; r < list.rows.size(); ++r) {
            const BillListRow& expected = list.rows.at(r);
            const std::shared_ptr<Bill>& got = shown.value().at(r);
            QCOMPARE(bool(got), !expected.isGroup());
            if (!got)
                continue;
            QCOMPARE(got->id, expected.bill->id);
            QCOMPARE(got->type, expected.bill->type);
            QCOMPARE(got->money, expected.bill->money);
            QCOMPARE(got->remark, expected.bill->remark);
            // Only whether a category is attached is compared, not which one.
            QCOMPARE(bool(got->category), bool(expected.bill->category));
            QCOMPARE(got->isGroupLast, expected.bill->isGroupLast);
        }
    }

    void aKeywordOfTheWordIndexFindsWhatTheListFinds_data()
    {
        QTest::addColumn<int>("count");
        // Few matches are listed by the index with their times; many have
        // each span's remarks matched by LIKE.
        QTest::newRow("a rare keyword") << 600;
        QTest::newRow("a common keyword") << 9000;
    }
    void aKeywordOfTheWordIndexFindsWhatTheListFinds()
    {
        QFETCH(int, count);
        // Remarks over two years of three books: the keyword is looked up in
        // the word index once.
        const QStringList remarks{QStringLiteral("Coffee beans"), QStringLiteral("decaf COFFEE"),
                                  QStringLiteral("coffe"), QStringLiteral("tea"), QStringLiteral("a coffee, then tea")};
        QList<Bill> bills;
        for (qint64 id = 1; id <= count; ++id) {
            // Spreads the bills evenly over 600 days, whatever their count: 600 bills lie a day
            // and a second apart, 9000 lie 5761 seconds apart. No two share a time, so their order
            // is settled by time alone.
            Bill b = zv::test::makeBill(id, Bill::kSpend, double(id),
                                        zv::test::localTime(2024, 1, 1) + id * 86400 * 600 / count + id);
            b.bookId = QList<qint64>{501, 502, -1}.at(id % 3);
            b.userid = kUser;
            b.status = Bill::kStatusSynced;
            b.remark = remarks.at(id % remarks.size());
            bills << b;
        }
        QVERIFY(BillDao().saveAll(bills).ok());
        // Checked first because the search is expected to use the index only when it is ready.
        QVERIFY(BillDao::remarkIndexReady());
        BookFilter filter;
        filter.addAll({Book(501, kUser), Book(502, kUser), Book(-1, kUser)});
        const TypesFilter all(false);
        const BillDao dao;
        const QString keyword = QStringLiteral("coffee");
        DbResult<QList<Bill>> whole =
            dao.search(kUser, keyword, DateFilter(), nullptr, all, filter, nullptr, nullptr, false, true, true);
        QVERIFY(whole.ok());
        DbResult<QList<BillDao::Conditions>> arms =
            dao.searchArms(kUser, keyword, DateFilter(), nullptr, all, filter, nullptr, nullptr, false, true);
        QVERIFY(arms.ok());
        // Without this check the test could pass through a plain scan and leave the word index
        // untried.
        QVERIFY(arms.value().first().wheres.join(QLatin1Char(' ')).contains(QLatin1String("bill_remark_fts")));
        BillSearchRows index(arms.value(), true, std::nullopt);
        while (!index.isComplete())
            QVERIFY(index.readNextMonth().ok());
        QCOMPARE(index.billCount(), qint64(whole.value().size()));
        // 360 of 600 bills, or 5400 of 9000.
        QCOMPARE(index.billCount(), qint64(count * 3 / 5));
        // Keeps the two data rows on different sides of the limit: 360 must not exceed
        // kListedMatches and 5400 must. If that constant moves past either number, the counts
        // above have to move too.
        QCOMPARE(index.billCount() > BillSearchReader::kListedMatches, count > 1000);
        // Compares ids place by place, so the order is checked as well as the set of bills.
        for (qsizetype i = 0; i < whole.value().size(); ++i)
            QCOMPARE(index.billId(i), whole.value().at(i).id);
        RangeBillListMonth list;
        list.refresh(whole.value());
        QCOMPARE(rowsOf(index), rowsOf(list));
    }

    void readsAMonthAtATime()
    {
        // The middle of the month keeps the bills well away from its borders.
        const auto at = [](int y, int m) { return zv::test::localTime(y, m, 15); };
        QList<Bill> bills;
        bills << zv::test::makeBill(1, Bill::kSpend, 1, at(2024, 1)) << zv::test::makeBill(2, Bill::kSpend, 2, at(2024, 1))
              << zv::test::makeBill(3, Bill::kSpend, 3, at(2025, 6));
        for (Bill& b : bills) {
            b.bookId = 501;
            b.userid = kUser;
            b.status = Bill::kStatusSynced;
        }
        QVERIFY(BillDao().saveAll(bills).ok());
        BookFilter filter;
        filter.addAll({Book(501, kUser)});
        DbResult<QList<BillDao::Conditions>> arms = BillDao().searchArms(
            kUser, QString(), DateFilter(), nullptr, TypesFilter(false), filter, nullptr, nullptr, false, true);
        QVERIFY(arms.ok());
        BillSearchRows index(arms.value(), true, std::nullopt);
        // The newest month first, then the next month with bills: the
        // seventeen months between hold none.
        QVERIFY(index.readNextMonth().value());
        // The header of June 2025 and its one bill.
        QCOMPARE(index.rowCount(), 2);
        QCOMPARE(index.billCount(), qint64(1));
        QVERIFY(!index.isComplete());
        QVERIFY(index.readNextMonth().value());
        // January 2024 adds a header and two bills to the two rows already there.
        QCOMPARE(index.rowCount(), 5);
        QCOMPARE(index.months().at(1).stat.totalSpend(), 3.0);
        // Complete as soon as the oldest month with bills is in; no empty read is needed to find
        // that out. One more read is allowed and just returns false.
        QVERIFY(index.isComplete());
        QVERIFY(!index.readNextMonth().value());
        QCOMPARE(index.total().totalSpend(), 6.0);
    }

    void aFirstScreenComesBeforeItsTotals()
    {
        // June and May of 40 bills each fill a first screen of 60 rows; April follows.
        QList<Bill> bills;
        qint64 id = 1;
        for (const int month : {6, 5, 4}) {
            for (int i = 0; i < 40; ++i) {
                // Each bill costs its month's number, so every total names its month: 40 * 6 = 240
                // for June, 200 for May, 160 for April and 600 together. Days start again at 1
                // after 28.
                Bill b = zv::test::makeBill(id++, Bill::kSpend, month, zv::test::localTime(2025, month, 1 + i % 28));
                b.bookId = 501;
                b.userid = kUser;
                b.status = Bill::kStatusSynced;
                bills << b;
            }
        }
        QVERIFY(BillDao().saveAll(bills).ok());
        BookFilter filter;
        filter.addAll({Book(501, kUser)});
        DbResult<QList<BillDao::Conditions>> arms = BillDao().searchArms(
            kUser, QString(), DateFilter(), nullptr, TypesFilter(false), filter, nullptr, nullptr, false, true);
        QVERIFY(arms.ok());
        // The reader is tried on its own first, as its reads show parts and totals separately;
        // BillSearchRows joins them again further down.
        BillSearchReader reader(arms.value(), true, QStringLiteral("CNY"));
        // Must be set before the first read. June's 40 bills don't fill 60 rows, so May goes out
        // quickly too; with its 40 the limit is passed and April has to wait.
        reader.setQuickRows(60);
        // A failed read turns into an empty one, which then fails the checks for a part or for two
        // totals.
        const auto next = [&reader] {
            DbResult<BillSearchReader::Read> read = reader.readNext();
            return read.ok() ? std::move(read.value()) : BillSearchReader::Read{};
        };
        // June and May go out without totals, never with totals of zero.
        for (const int month : {6, 5}) {
            const BillSearchReader::Read read = next();
            QVERIFY(read.part);
            QVERIFY(read.totals.empty());
            QCOMPARE(read.part->ids.size(), size_t(40));
            QCOMPARE(read.part->monthStart, getStartOfMonth(zv::test::localTime(2025, month, 1)));
            QVERIFY(!read.part->totalsKnown);
            QVERIFY(read.part->typeCounts.isEmpty());
            QVERIFY(!reader.isComplete());
        }
        // Then their totals, on their own, before April.
        const BillSearchReader::Read totals = next();
        QVERIFY(!totals.part);
        // The totals come in the order in which their months went out, June before May.
        QCOMPARE(totals.totals.size(), size_t(2));
        QCOMPARE(totals.totals.at(0).monthStart, getStartOfMonth(zv::test::localTime(2025, 6, 1)));
        QCOMPARE(totals.totals.at(0).stat.totalSpend(), 240.0);
        QCOMPARE(totals.totals.at(0).typeCounts.value(Bill::kSpend), 40);
        QCOMPARE(totals.totals.at(1).monthStart, getStartOfMonth(zv::test::localTime(2025, 5, 1)));
        QCOMPARE(totals.totals.at(1).stat.totalSpend(), 200.0);
        QVERIFY(!reader.isComplete());
        const BillSearchReader::Read april = next();
        QVERIFY(april.part);
        // Past the first screen a month carries its own totals again, so nothing is owed after it
        // and the reader is complete.
        QVERIFY(april.part->totalsKnown);
        QCOMPARE(april.part->stat.totalSpend(), 160.0);
        QVERIFY(april.totals.empty());
        QVERIFY(reader.isComplete());

        // The index counts a month in its total once its totals are in, and once only.
        BillSearchRows index(arms.value(), true, std::nullopt);
        index.setQuickRows(60);
        QVERIFY(index.readNextMonth().value());
        QVERIFY(!index.months().at(0).totalsKnown);
        QVERIFY(!index.totalsKnown());
        // A month without totals adds nothing yet; totalsKnown() is what tells this 0 from a real
        // sum of zero.
        QCOMPARE(index.total().totalSpend(), 0.0);
        QVERIFY(index.group(0)); // a header made before the totals is made again with them
        QVERIFY(index.readNextMonth().value());
        QVERIFY(index.readNextMonth().value()); // May's and June's totals, then April
        QVERIFY(index.totalsKnown());
        QCOMPARE(index.months().at(0).stat.totalSpend(), 240.0);
        QCOMPARE(index.group(0)->stat.totalSpend(), 240.0);
        // June's totals are handed in a second time. Counted twice they would make 840 and 160
        // bills instead of 600 and 120.
        index.setTotals(totals.totals.at(0));
        QCOMPARE(index.total().totalSpend(), 600.0);
        QCOMPARE(index.typeCounts().value(Bill::kSpend), 120);
    }
};

ZV_TEST_MAIN(TestBillSearchRows)
#include "tst_bill_search_rows.moc"
