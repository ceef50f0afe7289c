/*
 * Checks how one account's bills are listed month by month. The source names the months through
 * the time of each month's newest bill, then gives a month's bills either whole or as an outline,
 * a lighter reading with what the totals need. The largest test shows that both readings add up to
 * the same totals and that completing an outline yields the whole bills. Every test starts from a
 * fresh temporary database, and those that need bills save them before they ask the source.
 */
#include "core/date_utils.h"
#include "db/asset_month_bill_source.h"
#include "db/bill_dao.h"
#include "db/bill_outline_reader.h"
#include "db/category_dao.h"
#include "db/db_provider.h"
#include "db/query_statement.h"
#include "model/billlist/bill_list_totals.h"
#include "support/bill_builder.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QJsonDocument>
#include <QSqlQuery>

#include <functional>
#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("u1");
constexpr qint64 kAccount = 7;

// A negative `asset` makes the bill a transfer, and `from` and `target` then name its two sides.
// Otherwise it is spending on `asset`, and both sides default to -1.
Bill bill(qint64 id, qint64 time, qint64 asset, qint64 from = -1, qint64 target = -1)
{
    Bill b = makeBill(id, asset >= 0 ? Bill::kSpend : Bill::kTransfer, 10, time);
    b.userid = kUser;
    b.status = Bill::kStatusSynced;
    b.assetid = asset;
    b.fromid = from;
    b.targetid = target;
    return b;
}

// No outline case has a bill at this moment; the source has to find the month from any time within
// it.
const qint64 kMay = localTime(2026, 5, 28);

Bill on(qint64 id, int type, double money, qint64 time = localTime(2026, 5, 10))
{
    Bill b = bill(id, time, kAccount);
    b.type = type;
    b.money = money;
    // Category and remark give the whole reading something to load that the outline must leave
    // out.
    b.cateid = 501;
    b.remark = QStringLiteral("note %1").arg(id);
    return b;
}

// Works on its own copy and keeps an extra that is already there, so calls can be nested: a bill
// can first get its refunds and then its currency.
Bill withExtra(Bill b, const std::function<void(BillExtra&)>& set)
{
    if (!b.extra)
        b.extra = BillExtra();
    set(*b.extra);
    return b;
}

/// A refund or reimbursement record of `owner` booked on the account.
Bill subOf(qint64 id, int type, double money, qint64 owner, qint64 time = localTime(2026, 5, 12))
{
    Bill b = on(id, type, money, time);
    b.cateid.reset();
    if (type == Bill::kBaoxiaoRecord)
        b.packId = 7000;
    // This is one side of the link, naming the owner. The owner's own side, in `rfds`, `bxs` or
    // `refundid`, is set separately by each case.
    return withExtra(b, [owner](BillExtra& e) { e.bxsid = owner; });
}

/// Every amount of the totals, so that two sets compare field by field.
QList<double> amounts(const StatSet& s)
{
    // Counts are widened to double to fit into the one list. A field of the set that is not listed
    // here is not compared, so a new one has to be added by hand.
    return {s.incomeIn,
            s.baoxiaoIn,
            s.refundIn,
            s.transferIn,
            s.creditHuanKuanIn,
            s.zhaiwuShouKuanIn,
            s.zhaiwuLixiInflow,
            s.pureIncome,
            s.baoxiaoIncome,
            s.refundIncome,
            s.refundSpend,
            s.zhaiwuDebtIn,
            s.zhaiwuLixiIncome,
            s.spendOut,
            s.baoxiaoOut,
            s.transferOut,
            s.transferFeeOut,
            s.creditHuanKuanOut,
            s.zhaiwuLoanOut,
            s.zhaiwuHuanKuanOut,
            s.zhaiwuLixiOutflow,
            s.pureSpend,
            s.baoxiaoSpend,
            s.transferFee,
            s.zhaiwuLixiSpend,
            s.totalBaoXiao,
            s.notBaoXiao,
            s.hasBaoXiao,
            s.baoxiaoWithRefund,
            s.transfer,
            double(s.transferCount),
            s.creditHuanKuan,
            double(s.creditHuanKuanCount),
            double(s.spendCount),
            double(s.incomeCount),
            double(s.totalBaoXiaoCount),
            double(s.notBaoXiaoCount),
            s.coupon,
            s.edBaoxiao,
            s.refund,
            double(s.refundCount),
            s.totalFlagBoth,
            s.totalFlagNotBudget,
            s.totalFlagNotCount,
            double(s.imageCount)};
}

/// The group's and the list's totals of the bills, as the account's list adds them.
QList<double> totalsOf(const QList<std::shared_ptr<Bill>>& bills)
{
    StatSet group;
    StatSet list;
    for (const auto& b : bills)
        BillListTotals::add(*b, group, &list, nullptr, kAccount, QStringLiteral("CNY"));
    // The group's amounts come first and the list's after them, so the index of a mismatch tells
    // which of the two sets differs.
    return amounts(group) + amounts(list);
}

// Copies the bills into the pointer form that outlines use, so that both readings go through the
// same `totalsOf`.
QList<std::shared_ptr<Bill>> shared(const QList<Bill>& bills)
{
    QList<std::shared_ptr<Bill>> out;
    for (const Bill& b : bills)
        out << std::make_shared<Bill>(b);
    return out;
}

// One text comparison covers all that the bill serialises. The category and the refund and
// reimbursement bills are compared on their own next to it.
QByteArray jsonOf(const Bill& b)
{
    return QJsonDocument(b.toJson()).toJson(QJsonDocument::Compact);
}

// An unset list becomes {-1}, so that it differs from a list that is set but empty.
QList<qint64> subIds(const std::optional<QList<Bill>>& subs)
{
    return subs ? idsOf(*subs) : QList<qint64>{-1};
}

using Cases = QList<Bill>;

} // namespace

class TestAssetMonthBillSource : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row, so the rows can all
    // use ids such as 1 and 2 without clashing.
    void init() { m_db = std::make_unique<TempDatabase>(QStringLiteral("months")); }
    void cleanup() { m_db.reset(); }

    // Heads come newest month first. A bill belongs to the account whether the account is its
    // asset, its source or its target, as bills 1, 2 and 3 show.
    void monthsAndTheirBills()
    {
        // Bills 5 to 8 each stay out for a single reason: another account, deleted, another user,
        // time 0. Bills 5, 6 and 7 stand alone in their months, so counting one of them by mistake
        // would add a head.
        Bill deleted = bill(6, localTime(2026, 3, 9), kAccount);
        deleted.status = Bill::kStatusDeleted;
        Bill otherUser = bill(7, localTime(2026, 2, 9), kAccount);
        otherUser.userid = QStringLiteral("u2");
        QVERIFY(BillDao()
                    .saveAll({bill(1, localTime(2026, 5, 20), kAccount),
                              bill(2, localTime(2026, 5, 1, 0), -1, kAccount, 9), // first second of May
                              bill(3, localTime(2026, 4, 30, 23), -1, 9, kAccount),
                              bill(4, localTime(2025, 12, 31, 23), kAccount),
                              bill(5, localTime(2026, 1, 1, 0), 8), // another account
                              deleted, otherUser,
                              bill(8, 0, kAccount)}) // time 0 is never listed
                    .ok());

        AssetMonthBillSource source(kUser, kAccount);
        QCOMPARE(source.monthHeads(), (QList<qint64>{localTime(2026, 5, 20), localTime(2026, 4, 30, 23),
                                                      localTime(2025, 12, 31, 23)}));
        // Bill 2 at the start of 1 May and bill 3 in the last hour of 30 April lie close together
        // and must still fall into different months.
        QCOMPARE(idsOf(source.billsOfMonth(localTime(2026, 5, 20))), (QList<qint64>{1, 2}));
        QCOMPARE(idsOf(source.billsOfMonth(localTime(2026, 4, 30, 23))), (QList<qint64>{3}));
        QCOMPARE(idsOf(source.billsOfMonth(localTime(2025, 12, 31, 23))), (QList<qint64>{4}));
        // March holds only the deleted bill, so it reads as empty.
        QVERIFY(source.billsOfMonth(localTime(2026, 3, 1)).isEmpty());
    }

    void anOlderTransferStaysTheHeadOfItsMonth()
    {
        // The transfer's column answers once and is asked again only after
        // the months above it: its month's head is still the newest bill.
        QVERIFY(
            BillDao()
                .saveAll({bill(1, localTime(2026, 6, 3), kAccount), bill(2, localTime(2026, 5, 3), kAccount),
                          bill(3, localTime(2026, 4, 3), kAccount), bill(4, localTime(2026, 3, 3), kAccount),
                          bill(5, localTime(2026, 4, 28), -1, 9, kAccount), // in
                          bill(6, localTime(2026, 1, 2), -1, kAccount, 9)}) // out
                .ok());
        // April has bill 3 on the 3rd and the incoming transfer 5 on the 28th, so its head must be
        // the 28th. January has nothing but the outgoing transfer 6 and still needs a head of its
        // own.
        QCOMPARE(AssetMonthBillSource(kUser, kAccount).monthHeads(),
                 (QList<qint64>{localTime(2026, 6, 3), localTime(2026, 5, 3), localTime(2026, 4, 28),
                                localTime(2026, 3, 3), localTime(2026, 1, 2)}));
    }

    // Many rows hold bills whose totals depend on more than their own amount. A refund or
    // reimbursement record dated outside May is not among the month's bills, yet its owner in May
    // still refers to it, so both readings have to take it into account in the same way.
    void outlineGivesTheWholeBillsTotals_data()
    {
        QTest::addColumn<Cases>("bills");
        // `rfds` pairs the id of a refund bill with the amount it gives back to this bill.
        const auto refunded = [](qint64 id, double money, const BillIdAmounts& refunds) {
            return withExtra(on(id, Bill::kSpend, money), [refunds](BillExtra& e) { e.rfds = refunds; });
        };
        QTest::newRow("spending and income") << Cases{on(1, Bill::kSpend, 12.5), on(2, Bill::kIncome, 100)};
        QTest::newRow("refund in the month")
            << Cases{refunded(1, 50, {{2, 20}}), subOf(2, Bill::kRefund, 20, 1)};
        QTest::newRow("refund in another month")
            << Cases{refunded(1, 50, {{2, 20}}), subOf(2, Bill::kRefund, 20, 1, localTime(2026, 6, 2))};
        const auto inCurrency = [](Bill b, double source, double base) {
            return withExtra(std::move(b), [source, base](BillExtra& e) {
                CurrencyExtra c;
                c.srcSymbol = QStringLiteral("USD");
                c.srcValue = source;
                c.baseSymbol = QStringLiteral("CNY");
                c.baseValue = base;
                e.curr = c;
            });
        };
        // Both bills keep one rate: 7 USD are 50 CNY, so 2.8 USD are 2.8 * 50 / 7 = 20 CNY.
        QTest::newRow("foreign refund in another month")
            << Cases{inCurrency(refunded(1, 50, {{2, 20}}), 7, 50),
                     inCurrency(subOf(2, Bill::kRefund, 20, 1, localTime(2026, 6, 2)), 2.8, 20)};
        // Bills 1, 3 and 6 have linked records while bill 2 has none, and refund 4 from April is
        // listed by both 1 (with 20) and 6 (with 1). Each record has to reach the right owner, and
        // one record can be needed twice.
        QTest::newRow("several owners apart") << Cases{refunded(1, 50, {{4, 20}}),
                                                       on(2, Bill::kSpend, 3),
                                                       withExtra(on(3, Bill::kBaoxiao, 80),
                                                                 [](BillExtra& e) {
                                                                     e.bxs = BillIdAmounts{{5, 60}};
                                                                 }),
                                                       subOf(4, Bill::kRefund, 20, 1, localTime(2026, 4, 30)),
                                                       subOf(5, Bill::kBaoxiaoRecord, 60, 3),
                                                       refunded(6, 9, {{4, 1}})};
        // The refunds of 25 + 20 = 45 exceed the 30 spent, and one of them lies in April.
        QTest::newRow("refunds beyond the amount")
            << Cases{refunded(1, 30, {{2, 25}, {3, 20}}), subOf(2, Bill::kRefund, 25, 1),
                     subOf(3, Bill::kRefund, 20, 1, localTime(2026, 4, 2))};
        // The owner names a single refund through `refundid` and `refundv` and has no `rfds` list;
        // the totals have to agree for this form too.
        QTest::newRow("refunded in the older form") << Cases{withExtra(on(1, Bill::kSpend, 30),
                                                                       [](BillExtra& e) {
                                                                           e.refundid = 2;
                                                                           e.refundv = 10;
                                                                       }),
                                                             subOf(2, Bill::kRefund, 10, 1)};
        QTest::newRow("refunded income") << Cases{withExtra(on(1, Bill::kIncome, 10),
                                                            [](BillExtra& e) {
                                                                e.rfds = BillIdAmounts{{2, 15}};
                                                            }),
                                                  subOf(2, Bill::kRefund, 15, 1)};
        // 60 + 30 = 90 is more than the 80 of the bill, and the record of 30 is booked in July.
        QTest::newRow("reimbursed by records")
            << Cases{withExtra(on(1, Bill::kBaoxiao, 80),
                               [](BillExtra& e) {
                                   e.bxs = BillIdAmounts{{2, 60}, {3, 30}};
                               }),
                     subOf(2, Bill::kBaoxiaoRecord, 60, 1),
                     subOf(3, Bill::kBaoxiaoRecord, 30, 1, localTime(2026, 7, 1))};
        // `baoxiaoed` and `baoxiaov` put 30 of the 40 as reimbursed with no record bill behind it,
        // while bill 2 has no reimbursement data at all.
        QTest::newRow("reimbursed in the older form") << Cases{withExtra(on(1, Bill::kBaoxiao, 40),
                                                                         [](BillExtra& e) {
                                                                             e.baoxiaoed = 1;
                                                                             e.baoxiaov = 30;
                                                                         }),
                                                               on(2, Bill::kBaoxiao, 15)};
        // Money leaves kAccount in this transfer and enters it in the next, so both directions are
        // totalled. The fee is a positive `transfee` of 2 and the coupon a negative one of -3.
        Bill out = bill(1, localTime(2026, 5, 3), -1, kAccount, 9);
        out.money = 40;
        Bill in = bill(2, localTime(2026, 5, 4), -1, 9, kAccount);
        in.money = 25;
        Bill repay = bill(3, localTime(2026, 5, 5), -1, kAccount, 11);
        repay.type = Bill::kCreditRepay;
        repay.money = 300;
        QTest::newRow("transfers with fee and coupon, a repayment")
            << Cases{withExtra(out, [](BillExtra& e) { e.transfee = 2; }),
                     withExtra(in, [](BillExtra& e) { e.transfee = -3; }), repay};
        // The flags are bits, so one bill can carry both. The rows cover not counted alone, both
        // together, and not in the budget alone.
        QTest::newRow("excluded from statistics or budget") << Cases{
            withExtra(on(1, Bill::kSpend, 9), [](BillExtra& e) { e.flag = BillExtra::kFlagNotCount; }),
            withExtra(on(2, Bill::kSpend, 7),
                      [](BillExtra& e) { e.flag = BillExtra::kFlagNotCount | BillExtra::kFlagNotBudget; }),
            withExtra(on(3, Bill::kIncome, 5), [](BillExtra& e) { e.flag = BillExtra::kFlagNotBudget; })};
        // The image count is one of the compared amounts, so the outline has to know about images
        // although it leaves out the remark.
        Bill pictured = on(2, Bill::kSpend, 4);
        pictured.images = QStringList{QStringLiteral("a.jpg"), QStringLiteral("b_hg")};
        QTest::newRow("foreign currency and images")
            << Cases{withExtra(on(1, Bill::kSpend, 10),
                               [](BillExtra& e) {
                                   CurrencyExtra c;
                                   c.srcSymbol = QStringLiteral("USD");
                                   c.srcValue = 10;
                                   c.baseSymbol = QStringLiteral("CNY");
                                   c.baseValue = 72.1;
                                   e.curr = c;
                                   e.transfee = 1;
                               }),
                     pictured};
        // The lending is booked like a transfer, from kAccount to 30, while the interest has the
        // account as its asset.
        Bill lend = bill(1, localTime(2026, 5, 6), -1, kAccount, 30);
        lend.type = Bill::kDebtLend;
        lend.money = 500;
        Bill interest = on(2, Bill::kDebtInterestOut, 12);
        QTest::newRow("debt and interest") << Cases{lend, interest};
    }

    void outlineGivesTheWholeBillsTotals()
    {
        QFETCH(Cases, bills);
        QVERIFY(BillDao().saveAll(bills).ok());
        // The category must exist in the database; otherwise an outline without a category would
        // prove nothing.
        Category food;
        food.id = 501;
        food.name = QStringLiteral("Food");
        QVERIFY(CategoryDao().insertOrReplace(food).ok());

        AssetMonthBillSource source(kUser, kAccount);
        MonthBillSource::Outline outline = source.outlineOfMonth(kMay);
        // `whole` means that the source returned full bills instead of an outline. The comparisons
        // below would then set whole bills against whole bills and show nothing about the outline.
        QVERIFY(!outline.whole);
        const QList<Bill> whole = source.billsOfMonth(kMay);
        QVERIFY(!whole.isEmpty());
        QList<qint64> outlineIds;
        for (const auto& b : std::as_const(outline.bills)) {
            outlineIds << b->id;
            QVERIFY(!b->remark && !b->category); // only what totals need
        }
        // The order counts as well as the ids, since the loops below pair the two lists by
        // position.
        QCOMPARE(outlineIds, idsOf(whole));
        QCOMPARE(totalsOf(outline.bills), totalsOf(shared(whole)));

        // SQLite's values read directly give the outlines the general row
        // reading gives for the same statement.
        QSqlQuery query(DBProvider::db().database().value());
        query.setForwardOnly(true);
        // The unary plus before `userid` keeps SQLite from using an index on that column and does
        // not change which rows match.
        QVERIFY(query.prepare(
            QStringLiteral("SELECT %1 FROM user_bill WHERE +userid=? AND (assetid=? OR fromid=? "
                           "OR targetid=?) AND status!=? AND time>=? AND time<=? "
                           "ORDER BY time DESC, packid DESC, id DESC")
                .arg(BillOutlineReader::columns())));
        // The values follow the order of the placeholders, with the account bound three times.
        // Both time bounds are inclusive, so the upper one is the start of the next month minus 1.
        for (const QVariant& arg : QVariantList{kUser, kAccount, kAccount, kAccount, Bill::kStatusDeleted,
                                                getStartOfMonth(kMay), getStartOfNextMonth(kMay) - 1})
            query.addBindValue(arg);
        QVERIFY(query.exec());
        QueryStatement general(query);
        const DbResult<QList<std::shared_ptr<Bill>>> plain = BillOutlineReader::read(general);
        QVERIFY(plain.ok());
        // Checked before the loop, which reads both lists at the same index.
        QCOMPARE(plain.value().size(), outline.bills.size());
        for (qsizetype i = 0; i < outline.bills.size(); ++i) {
            const Bill& direct = *outline.bills.at(i);
            const Bill& read = *plain.value().at(i);
            QCOMPARE(jsonOf(direct), jsonOf(read));
            QCOMPARE(subIds(direct.refundBills), subIds(read.refundBills));
            QCOMPARE(subIds(direct.baoxiaoBills), subIds(read.baoxiaoBills));
        }

        // Made whole, each is the bill the list reading gives.
        outline.bills.first()->isGroupLast = true;
        // `complete` fills the existing objects in place. It must keep state that was put on them
        // after the reading, such as the `isGroupLast` set just above.
        QVERIFY(source.complete(outline.bills));
        QVERIFY(outline.bills.first()->isGroupLast);
        for (qsizetype i = 0; i < whole.size(); ++i) {
            const Bill& made = *outline.bills.at(i);
            QCOMPARE(jsonOf(made), jsonOf(whole.at(i)));
            // Only the presence of a category is compared, as the two readings need not share one
            // object.
            QCOMPARE(made.category != nullptr, whole.at(i).category != nullptr);
            QCOMPARE(subIds(made.refundBills), subIds(whole.at(i).refundBills));
            QCOMPARE(subIds(made.baoxiaoBills), subIds(whole.at(i).baoxiaoBills));
        }
    }

    void anOddRowLeavesTheMonthToTheWholeReading()
    {
        QVERIFY(BillDao().saveAll({on(1, Bill::kSpend, 5), on(2, Bill::kSpend, 6)}).ok());
        QSqlQuery odd(DBProvider::db().database().value());
        // SQLite stores the word as text even in a numeric column, because it cannot be converted
        // to a number. The outline must not be built from such a row, so the month has to come
        // back as whole bills.
        QVERIFY(odd.exec(QStringLiteral("UPDATE user_bill SET money='five' WHERE id=2")));
        AssetMonthBillSource source(kUser, kAccount);
        const MonthBillSource::Outline outline = source.outlineOfMonth(kMay);
        QVERIFY(outline.whole);
        QList<qint64> ids;
        for (const auto& b : outline.bills)
            ids << b->id;
        // The fallback must lose nothing: both bills come back, the odd one included, in the order
        // of the whole reading.
        QCOMPARE(ids, idsOf(source.billsOfMonth(kMay)));
    }

    void noBillsNoMonths()
    {
        QVERIFY(AssetMonthBillSource(kUser, kAccount).monthHeads().isEmpty());
    }

    void monthBoundaries()
    {
        // Covers the leap day, the step from December into the next year, and a time already at
        // the start of its month, which must map to itself.
        QCOMPARE(getStartOfMonth(localTime(2024, 2, 29, 23)), localTime(2024, 2, 1, 0));
        QCOMPARE(getStartOfNextMonth(localTime(2024, 12, 31, 23)), localTime(2025, 1, 1, 0));
        QCOMPARE(getStartOfMonth(localTime(2024, 3, 1, 0)), localTime(2024, 3, 1, 0));
    }
};

ZV_TEST_MAIN(TestAssetMonthBillSource)
#include "tst_asset_month_bill_source.moc"
