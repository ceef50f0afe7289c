/*
 * Checks that a month of bills read in parts gives the same list as the month read whole. Each
 * test saves bills from a letter pattern into a temporary database, then hands a
 * RangeBillListMonth a source through refreshByMonth. When that source answers with totals, the
 * list reads one part and goes on with fetchMore; when it has none, the list reads the month at
 * once. Rows are turned into text so that two lists can be compared line by line, and a counter in
 * the source shows whether a month was read whole.
 */
#include "db/asset_month_bill_source.h"
#include "db/bill_dao.h"
#include "db/db_provider.h"
#include "model/billlist/bill_list_totals.h"
#include "model/billlist/range_bill_list_month.h"
#include "support/bill_builder.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QSqlQuery>

#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("u1");
constexpr qint64 kAccount = 7;
// Bills a month read in parts reads at a time.
constexpr int kPart = 60;

/// An account's months from the file, with the totals of a month worked
/// out from its whole reading when asked (or none, as a source that keeps
/// no totals answers).
class KeptFromFullRead final : public MonthBillSource
{
public:
    explicit KeptFromFullRead(bool answers) : m_answers(answers) {}

    QList<qint64> monthHeads() override { return m_file.monthHeads(); }
    QList<Bill> billsOfMonth(qint64 head) override { return m_file.billsOfMonth(head); }
    Outline outlineOfMonth(qint64 head) override
    {
        // Counts only the whole readings a list asks for. The totals below read through m_file
        // directly, so they leave the counter alone and a list read in parts can be held to zero.
        ++wholeReads;
        return m_file.outlineOfMonth(head);
    }
    bool complete(const QList<std::shared_ptr<Bill>>& bills) override { return m_file.complete(bills); }
    std::optional<Outline> partOfMonth(qint64 head, const std::optional<Position>& after, int count) override
    {
        return m_file.partOfMonth(head, after, count);
    }
    std::optional<MonthTotals> keptTotals(qint64 head, qint64 listAsset, const QString& currency) override
    {
        // Having no totals makes the list fall back to reading the month whole, which gives the
        // reference list in the comparison.
        if (!m_answers)
            return std::nullopt;
        MonthTotals totals;
        for (const auto& b : m_file.outlineOfMonth(head).bills) {
            BillListTotals::add(*b, totals.stat, nullptr, nullptr, listAsset, currency);
            totals.typeCounts[b->type] += 1;
            ++totals.bills;
        }
        return totals;
    }

    int wholeReads = 0;

private:
    AssetMonthBillSource m_file{kUser, kAccount};
    bool m_answers;
};

Asset account()
{
    Asset a;
    a.assetId = kAccount;
    a.type = Asset::kTypeCash;
    a.currency = QStringLiteral("CNY");
    return a;
}

/// The bills of a month from newest to oldest, one a letter: `s` spending,
/// `i` income, `t` a transfer out that also names the account as its own
/// account, `n` spending with no pack (NULL), `r` a reimbursement record of
/// the current pack (a new pack after any other letter or after `/`). With
/// `tied` every bill of the month has the same time, and the order is the
/// packs' and ids'.
QList<Bill> monthOf(const QString& pattern, qint64 newest, bool tied, qint64& nextId,
                    QList<qint64>& nullPacks)
{
    QList<Bill> out;
    qint64 pack = 0;
    bool inPack = false;
    qint64 time = newest;
    for (const QChar c : pattern) {
        // The slash makes no bill and uses up no id or time; it only ends the pack. After 58
        // spendings from id 1000, "rr/rr" gives ids 1058 and 1059 pack 1558, and ids 1060 and 1061
        // pack 1560.
        if (c == QLatin1Char('/')) {
            inPack = false;
            continue;
        }
        // The amount follows from the id: 1000 % 17 is 14, so bill 1000 has 15.5. Halves are exact
        // in binary, so sums do not depend on the order of adding.
        Bill b = makeBill(nextId, Bill::kSpend, double(1 + nextId % 17) + 0.5, time);
        b.userid = kUser;
        b.status = Bill::kStatusSynced;
        b.assetid = kAccount;
        switch (c.unicode()) {
        case 'i':
            b.type = Bill::kIncome;
            break;
        case 't':
            b.type = Bill::kTransfer;
            b.fromid = kAccount;
            b.targetid = 9;
            break;
        case 'n':
            // Only the id is noted here; save() sets the column to NULL once the rows are written.
            nullPacks << b.id;
            break;
        case 'r':
            b.type = Bill::kBaoxiaoRecord;
            // The first record of a run names the pack after its own id, so two packs cannot share
            // a number while ids go up.
            if (!inPack)
                pack = 500 + nextId;
            b.packId = pack;
            break;
        default:
            break;
        }
        // Set after the switch, which needs to know about the letter before. Any letter but `r`
        // closes the pack.
        inPack = c == QLatin1Char('r');
        out << b;
        ++nextId;
        // Untied bills are 60 apart. The longest pattern, 433 bills, goes back 432 * 60 = 25920 in
        // all, too little to leave the month it starts in.
        if (!tied)
            time -= 60;
    }
    return out;
}

/// What a row shows, to compare two lists row by row.
QString rowText(const BillListRow& row)
{
    if (row.group) {
        return QStringLiteral("group %1 [%2]")
            .arg(row.group->getCollapseKey(), row.group->totals().toString());
    }
    // A row with no group must hold a bill, which is read without a check.
    const Bill& b = *row.bill;
    // The ids of the pack's records are listed in order, so a record lost, doubled or moved at the
    // edge of a part changes the text.
    QStringList records;
    for (const Bill& r : b.packBills.value_or(QList<Bill>()))
        records << QString::number(r.id);
    return QStringLiteral("bill %1 type %2 pack %3 money %4 last %5 records %6")
        .arg(b.id)
        .arg(b.type)
        .arg(b.packId)
        .arg(b.money, 0, 'g', 17)
        .arg(b.isGroupLast)
        .arg(records.join(QLatin1Char(',')));
}

QStringList rowsOf(const AbsRangeBillList& list)
{
    QStringList out;
    for (const BillListRow& row : list.rows)
        out << rowText(row);
    return out;
}

QString typeCounts(const AbsRangeBillList& list)
{
    QStringList out;
    for (auto it = list.typeCountMap.cbegin(); it != list.typeCountMap.cend(); ++it)
        out << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
    return out.join(QLatin1Char(' '));
}

// Unless all is open, the older month shows as a header alone, which the row counts in the tests
// below rely on.
std::unique_ptr<RangeBillListMonth> listOf(bool allOpen)
{
    auto list = std::make_unique<RangeBillListMonth>(account());
    if (!allOpen)
        list->setCollapseParam();
    return list;
}

} // namespace

class TestAssetMonthParts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;

    /// Saves the newest month (May) by `pattern` and an older one (April).
    void save(const QString& pattern, bool tied)
    {
        // The id counter is passed on by reference, so April's ids continue May's and no two bills
        // collide. With a single May bill, April has 1001 to 1006 and its pack is 1503.
        qint64 nextId = 1000;
        QList<qint64> nullPacks;
        QList<Bill> bills = monthOf(pattern, localTime(2026, 5, 28), tied, nextId, nullPacks);
        bills += monthOf(QStringLiteral("ssrrrs"), localTime(2026, 4, 20), tied, nextId, nullPacks);
        QVERIFY(BillDao().saveAll(bills).ok());
        QSqlQuery query(DBProvider::db().database().value());
        for (const qint64 id : std::as_const(nullPacks))
            QVERIFY(query.exec(QStringLiteral("UPDATE user_bill SET packid=NULL WHERE id=%1").arg(id)));
    }

private Q_SLOTS:
    // Qt Test runs this before every data row as well as every test, so each pattern starts from
    // an empty file.
    void init() { m_db = std::make_unique<TempDatabase>(QStringLiteral("parts")); }
    void cleanup() { m_db.reset(); }

    // The patterns are laid around the edge after bill 60, where a pack may be cut or a last bill
    // misjudged.
    void readToTheEndEqualsTheWholeReading_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("tied");
        QTest::addColumn<bool>("allOpen");
        const QString s = QStringLiteral("s");
        const QString r = QStringLiteral("r");
        QTest::newRow("one bill") << s << false << false;
        QTest::newRow("a part less one") << s.repeated(kPart - 1) << false << false;
        QTest::newRow("one part") << s.repeated(kPart) << false << false;
        QTest::newRow("a part and one") << s.repeated(kPart + 1) << false << false;
        QTest::newRow("two parts and one, all open") << s.repeated(2 * kPart + 1) << false << true;
        // The pack takes bills 56 to 65, so five records fall on each side of the edge.
        QTest::newRow("a pack across the first edge")
            << s.repeated(kPart - 5) + r.repeated(10) + s.repeated(kPart) << false << false;
        QTest::newRow("a pack from the part's last bill")
            << s.repeated(kPart - 1) + r.repeated(2) + s.repeated(5) << false << false;
        // The 130 records cover bills 1 to 60, 61 to 120 and 121 to 130, so a whole part lies
        // inside one pack.
        QTest::newRow("a pack longer than two parts")
            << r.repeated(2 * kPart + 10) + s.repeated(3) << false << false;
        QTest::newRow("a pack ends the month after a part")
            << s.repeated(kPart) + r.repeated(5) << false << true;
        // The packs take bills 59 to 60 and 61 to 62, so the edge falls exactly between them and
        // they must not be joined.
        QTest::newRow("two packs meeting at the edge")
            << s.repeated(kPart - 2) + QStringLiteral("rr/rr") + s.repeated(10) << false << false;
        QTest::newRow("transfers, incomes and no packs")
            << QStringLiteral("stni").repeated(40) << false << true;
        // Eleven letters fifteen times give 165 bills of one time, so the place to read on from
        // cannot be told by time alone.
        QTest::newRow("one time for the month")
            << (QStringLiteral("sn") + r.repeated(7) + QStringLiteral("ti")).repeated(15) << true << false;
        QTest::newRow("one time, all open") << s.repeated(kPart + 3) + r.repeated(4) << true << true;
    }

    void readToTheEndEqualsTheWholeReading()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, tied);
        QFETCH(bool, allOpen);
        save(pattern, tied);

        // The reference list: its source gives no totals, so nothing is left to fetch.
        auto whole = listOf(allOpen);
        auto wholeSource = std::make_shared<KeptFromFullRead>(false);
        whole->refreshByMonth(wholeSource);
        QVERIFY(!whole->canFetchMore());
        QVERIFY(whole->partReads().isEmpty());

        auto parted = listOf(allOpen);
        auto source = std::make_shared<KeptFromFullRead>(true);
        parted->refreshByMonth(source);
        // The totals come whole before the rows do.
        QCOMPARE(parted->stat.toString(), whole->stat.toString());
        QCOMPARE(typeCounts(*parted), typeCounts(*whole));
        QCOMPARE(parted->billCount(), qint64(whole->bills.size()));
        // Without this, a list that quietly read the month whole would pass every comparison.
        QVERIFY(!parted->partReads().isEmpty());

        QStringList firstRows = rowsOf(*parted);
        while (parted->canFetchMore()) {
            const qsizetype before = parted->rows.size();
            const qsizetype added = parted->fetchMore();
            // Each fetch must add rows; a fetch that added none would otherwise keep this loop
            // going for ever.
            QVERIFY(added > 0);
            QCOMPARE(parted->rows.size(), before + added);
            // Rows once built stay as they were (a view holds their texts).
            QCOMPARE(rowsOf(*parted).mid(0, firstRows.size()), firstRows);
            // The kept texts grow with the list, so the next round also guards the rows just
            // added.
            firstRows = rowsOf(*parted);
        }
        QCOMPARE(parted->fetchMore(), qsizetype(0));
        QCOMPARE(rowsOf(*parted), rowsOf(*whole));
        QCOMPARE(parted->stat.toString(), whole->stat.toString());
        QCOMPARE(typeCounts(*parted), typeCounts(*whole));
        QCOMPARE(parted->billCount(), qint64(whole->bills.size()));
        // The two lists hold separate bill objects, so ids are compared and not pointers.
        QList<qint64> partedIds;
        QList<qint64> wholeIds;
        for (const auto& b : std::as_const(parted->bills))
            partedIds << b->id;
        for (const auto& b : std::as_const(whole->bills))
            wholeIds << b->id;
        QCOMPARE(partedIds, wholeIds);
        QCOMPARE(parted->groupPosMap, whole->groupPosMap);
        // Only the months' totals read any month whole.
        QCOMPARE(source->wholeReads, 0);

        // A collapse and an opening again keep the parts read and build the
        // same rows.
        const auto firstGroup = parted->rows.first().group;
        QVERIFY(firstGroup);
        parted->toggleGroupCollapse(*firstGroup);
        // The group is taken from the rows again, as they were built anew by the collapse.
        parted->toggleGroupCollapse(*parted->rows.first().group);
        while (parted->canFetchMore())
            parted->fetchMore();
        QCOMPARE(rowsOf(*parted), rowsOf(*whole));
    }

    void theFirstRowsAreAPart_data()
    {
        QTest::addColumn<int>("bills");
        QTest::newRow("twice a part") << 2 * kPart;
        QTest::newRow("many parts") << 7 * kPart + 13;
    }

    void theFirstRowsAreAPart()
    {
        QFETCH(int, bills);
        // Pairs of letters plus one for an odd count: 433 bills are 216 pairs and a last `s`.
        save(QStringLiteral("si").repeated(bills / 2) + (bills % 2 ? QStringLiteral("s") : QString()), false);
        auto list = listOf(false);
        list->refreshByMonth(std::make_shared<KeptFromFullRead>(true));
        // The header and the part's rows but its last, which waits for the
        // next part; the older month comes after the last part.
        QCOMPARE(list->rows.size(), qsizetype(kPart));
        QVERIFY(list->rows.first().group);
        QVERIFY(list->canFetchMore());
        // Of the 60 bills read, 59 are held here, while billCount() already gives the whole month
        // from the totals.
        QCOMPARE(list->bills.size(), qsizetype(kPart - 1));
        QCOMPARE(list->billCount(), qint64(bills));
        QCOMPARE(list->partReads().size(), qsizetype(1));
        // The first part has no position to start after, as it begins at the newest bill.
        QVERIFY(!list->partReads().first().after);
        // Only the month's last bill may carry the mark, and that bill is still to be read.
        for (const BillListRow& row : std::as_const(list->rows))
            QVERIFY(!row.bill || !row.bill->isGroupLast);

        // Reading on starts after the last bill held.
        QVERIFY(list->fetchMore() > 0);
        const QList<AbsRangeBillList::PartRead> reads = list->partReads();
        QCOMPARE(reads.size(), qsizetype(2));
        QVERIFY(reads.last().after);
        // Index 59 is the 60th bill, the one held back at first: reading goes on after the last
        // bill read, not after the last one shown.
        QCOMPARE(reads.last().after->id, list->bills.at(kPart - 1)->id);
    }

    void withoutKeptTotalsTheMonthIsReadWhole()
    {
        save(QStringLiteral("s").repeated(3 * kPart), false);
        auto list = listOf(false);
        auto source = std::make_shared<KeptFromFullRead>(false);
        list->refreshByMonth(source);
        QVERIFY(!list->canFetchMore());
        QCOMPARE(list->bills.size(), qsizetype(3 * kPart));
        QCOMPARE(list->billCount(), qint64(3 * kPart));
        // One header, 180 bills and the closed older month's header make 182 rows.
        QCOMPARE(list->rows.size(), qsizetype(3 * kPart + 2));
        // Row 0 is the header, so row 180 is the 180th and last bill.
        QVERIFY(list->rows.at(3 * kPart).bill->isGroupLast);
        // One reading for the open month; the closed one is not read for its bills.
        QCOMPARE(source->wholeReads, 1);
        QVERIFY(list->partReads().isEmpty());
    }
};

ZV_TEST_MAIN(TestAssetMonthParts)
#include "tst_asset_month_parts.moc"
