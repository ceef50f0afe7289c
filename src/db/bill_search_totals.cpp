#include "db/bill_search_totals.h"

#include "db/statement_cache.h"
#include "db/table_access.h"
#include "model/bill.h"

#include <QStringList>

namespace zv {

namespace {

/// Whole cents of an amount, rounded half away from zero: money is kept to
/// the cent, so sums of cents are the list's sums without their noise.
QString cents(const QString& amount)
{
    return QStringLiteral("CAST(round((%1)*100) AS INTEGER)").arg(amount);
}

/// A number of the extension read as the bill reads it: integers, reals and
/// numeric texts, `fallback` when absent or null.
QString number(const QString& json, const QString& path, const QString& fallback)
{
    return QStringLiteral("ifnull(CAST(json_extract(%1,'%2') AS REAL),%3)").arg(json, path, fallback);
}

/// The amount of a bill in the currency of the code `code` (an expression):
/// the first of its source, target and base amounts whose code matches,
/// else its money (`Bill::getMoneyInBase`).
QString moneyIn(const QString& json, const QString& money, const QString& code)
{
    return QStringLiteral("CASE WHEN json_type(%1,'$.curr')='object' THEN CASE"
                          " WHEN json_extract(%1,'$.curr.ss')=%3 THEN %4"
                          " WHEN json_extract(%1,'$.curr.ts')=%3 THEN %5"
                          " WHEN json_extract(%1,'$.curr.bs')=%3 THEN %6"
                          " ELSE %2 END ELSE %2 END")
        .arg(json, money, code, number(json, QStringLiteral("$.curr.sv"), QStringLiteral("0")),
             number(json, QStringLiteral("$.curr.tv"), QStringLiteral("0")),
             number(json, QStringLiteral("$.curr.bv"), QStringLiteral("0")));
}

/// The cents of the sub-bills whose ids `ids` selects, each in the
/// currency: any stored row, as the list reads sub-bills by id.
QString subBillCents(const QString& ids)
{
    // The sub-bill's extension under a name of its own: `ids` reads the
    // owner's, and SQLite would take a result name of the same statement.
    return QStringLiteral("ifnull((SELECT sum(%1) FROM (SELECT sub.money AS sm, CASE WHEN json_valid(sub.extra)"
                          " THEN sub.extra END AS sx FROM user_bill sub WHERE sub.id IN (%2))),0)")
        .arg(cents(moneyIn(QStringLiteral("sx"), QStringLiteral("sm"), QStringLiteral("(SELECT c FROM cur)"))),
             ids);
}

/// A non-empty object of sub-bill ids under that key (never null).
QString namesSubBills(const QString& key)
{
    return QStringLiteral("ifnull(json_type(x,'$.%1')='object' AND json_extract(x,'$.%1')!='{}',0)").arg(key);
}

} // namespace

QString BillSearchTotals::sql(const QString& armsUnion, int months)
{
    // The month of a bill: the first whose end is past its time.
    QString month = QStringLiteral("0");
    if (months > 1) {
        month = QStringLiteral("CASE");
        for (int i = 0; i + 1 < months; ++i)
            month += QStringLiteral(" WHEN time<? THEN %1").arg(i);
        month += QStringLiteral(" ELSE %1 END").arg(months - 1);
    }

    const QString x = QStringLiteral("x");
    // Refunds count only with a non-empty list of them; the older single
    // refund, when there is one, names the bill read.
    const QString refunded =
        QStringLiteral("CASE WHEN %1 THEN CASE WHEN ifnull(CAST(json_extract(x,'$.refundid') AS INTEGER),0)>0 AND %2>0"
                       " THEN %3 ELSE %4 END ELSE 0 END")
            .arg(namesSubBills(QStringLiteral("rfds")), number(x, QStringLiteral("$.refundv"), QStringLiteral("0")),
                 subBillCents(QStringLiteral("CAST(json_extract(x,'$.refundid') AS INTEGER)")),
                 subBillCents(QStringLiteral("SELECT CAST(key AS INTEGER) FROM json_each(x,'$.rfds')")));
    const QString reimbursed =
        QStringLiteral("CASE WHEN type=%1 AND %2 THEN %3 ELSE 0 END")
            .arg(QString::number(Bill::kBaoxiao), namesSubBills(QStringLiteral("bxs")),
                 subBillCents(QStringLiteral("SELECT CAST(key AS INTEGER) FROM json_each(x,'$.bxs')")));

    // p: each bill's amounts in cents; q: net of refunds; w: its share of
    // the reimbursement and the amount its flags take.
    const QString perBill =
        QStringLiteral(
            "p AS (SELECT %1 AS mon, type, ifnull(assetid,-1) AS asset, ifnull(fromid,-1) AS src,"
            " ifnull(targetid,-1) AS dst, %2 AS a, %3 AS ab, %4 AS raw,"
            " ifnull(CAST(json_extract(x,'$.flag') AS INTEGER),0) AS flag, %5 AS fee, %6 AS r, %7 AS bxd,"
            " (type=%8 AND ifnull(CAST(json_extract(x,'$.baoxiaoed') AS INTEGER),0)=1) AS old,"
            " (type=%8 AND %9) AS v2, %10 AS bv,"
            " CASE WHEN images IS NULL THEN 0 ELSE (SELECT count(*) FROM json_each(images) WHERE type='text') END"
            " AS imgs"
            " FROM (SELECT *, CASE WHEN json_valid(extra) THEN extra END AS x FROM arms"
            " WHERE (extra IS NULL OR json_valid(extra)) AND (images IS NULL OR json_valid(images)))),"
            "q AS (SELECT *, (flag&1)=0 AS counted, (flag&1)!=0 AS nc, (flag&2)!=0 AS nb,"
            " CASE WHEN r>0 AND a-r<=0 THEN 0 WHEN r>0 THEN a-r ELSE a END AS net,"
            " CASE WHEN r>0 AND a-r<0 THEN r-a ELSE 0 END AS excess,"
            " CASE WHEN (flag&1)=0 AND fee<0 THEN -fee ELSE 0 END AS coupon FROM p),"
            "w AS (SELECT *, (old OR v2) AS paid, CASE WHEN old OR v2 THEN net-bxd ELSE 0 END AS fl FROM q)")
            .arg(month, cents(moneyIn(x, QStringLiteral("money"), QStringLiteral("(SELECT c FROM cur)"))),
                 cents(moneyIn(x, QStringLiteral("money"), QStringLiteral("(SELECT b FROM cur)"))),
                 cents(QStringLiteral("money")), cents(number(x, QStringLiteral("$.transfee"), QStringLiteral("0"))),
                 refunded, reimbursed, QString::number(Bill::kBaoxiao), namesSubBills(QStringLiteral("bxs")),
                 cents(number(x, QStringLiteral("$.baoxiaov"), QStringLiteral("-1"))));

    // What each type adds to a month list without an account (so a bill
    // without an account counts as the list's), field by field in the
    // order of `fields` below.
    const QString flagAmount = QStringLiteral("(CASE WHEN type IN (0,1,10,11) THEN net WHEN type=5 AND paid THEN abs(fl)"
                                              " ELSE 0 END)");
    const QStringList sums{
        // amounts
        QStringLiteral("type=1 AND asset=-1 THEN a"),                                  // incomeIn
        QStringLiteral("type=5 AND old AND dst=-1 THEN CASE WHEN bv>=0 THEN bv ELSE raw END"
                       " WHEN type=21 AND asset=-1 THEN a"),                           // baoxiaoIn
        QStringLiteral("type=20 AND asset=-1 THEN a"),                                 // refundIn
        QStringLiteral("type=2 AND src!=-1 AND dst=-1 THEN a+coupon"),                 // transferIn
        QStringLiteral("type=3 AND src!=-1 AND dst=-1 THEN a+coupon"),                 // creditHuanKuanIn
        QStringLiteral("type=4 THEN ab"),                                              // zhaiwuShouKuanIn
        QStringLiteral("type=11 AND ab>0 AND asset=-1 THEN ab"),                       // zhaiwuLixiInflow
        QStringLiteral("type=1 AND counted AND net>0 THEN net"),                       // pureIncome
        QStringLiteral("type=5 AND paid AND counted AND fl<0 THEN -fl"),               // baoxiaoIncome
        QStringLiteral("type IN (0,5) AND counted AND excess>0 THEN excess"),          // refundIncome
        QStringLiteral("type=1 AND counted AND excess>0 THEN excess"),                 // refundSpend
        QStringLiteral("type=6 THEN ab"),                                              // zhaiwuDebtIn
        QStringLiteral("type=11 AND ab>0 THEN ab"),                                    // zhaiwuLixiIncome
        QStringLiteral("type=0 AND asset=-1 THEN a"),                                  // spendOut
        QStringLiteral("type=5 AND asset=-1 THEN a"),                                  // baoxiaoOut
        QStringLiteral("type=2 AND src=-1 THEN a"),                                    // transferOut
        QStringLiteral("type IN (2,3) AND counted AND fee>0 AND src=-1 THEN fee"),     // transferFeeOut
        QStringLiteral("type=3 AND src=-1 THEN a"),                                    // creditHuanKuanOut
        QStringLiteral("type=7 THEN ab"),                                              // zhaiwuLoanOut
        QStringLiteral("type=9 THEN ab"),                                              // zhaiwuHuanKuanOut
        QStringLiteral("type=10 AND ab>0 AND asset=-1 THEN ab"),                       // zhaiwuLixiOutflow
        QStringLiteral("type=0 AND counted AND net>0 THEN net"),                       // pureSpend
        QStringLiteral("type=5 AND paid AND counted AND fl>0 THEN fl"),                // baoxiaoSpend
        QStringLiteral("type IN (2,3) AND counted AND fee>0 THEN fee"),                // transferFee
        QStringLiteral("type=10 AND ab>0 THEN ab"),                                    // zhaiwuLixiSpend
        QStringLiteral("type=5 AND net>=0 THEN net"),                                  // totalBaoXiao
        QStringLiteral("type=5 AND NOT paid AND net>0 THEN net"),                      // notBaoXiao
        QStringLiteral("type=5 AND bxd>0 THEN bxd"),                                   // hasBaoXiao
        QStringLiteral("type=5 AND a>0 THEN a"),                                       // baoxiaoWithRefund
        QStringLiteral("type=2 THEN a+coupon"),                                        // transfer
        QStringLiteral("type=3 THEN a+coupon"),                                        // creditHuanKuan
        QStringLiteral("coupon>0 THEN coupon"),                                        // coupon
        QStringLiteral("type=21 THEN a"),                                              // edBaoxiao
        QStringLiteral("type=20 THEN a"),                                              // refund
        QStringLiteral("nb AND nc THEN %1").arg(flagAmount),                           // totalFlagBoth
        QStringLiteral("nb AND NOT nc THEN %1").arg(flagAmount),                       // totalFlagNotBudget
        QStringLiteral("nc AND NOT nb THEN %1").arg(flagAmount),                       // totalFlagNotCount
        // counts
        QStringLiteral("type=2 AND a+coupon>0 THEN 1"),                                // transferCount
        QStringLiteral("type=3 AND a+coupon>0 THEN 1"),                                // creditHuanKuanCount
        QStringLiteral("(type=0 AND counted AND net>0) OR (type=1 AND counted AND excess>0)"
                       " OR (type=5 AND paid AND counted AND fl>0)"
                       " OR (type IN (2,3) AND counted AND fee>0) THEN 1"
                       " WHEN type=10 AND ab>0 THEN 1"),                               // spendCount
        QStringLiteral("(type=1 AND counted AND net>0) OR (type IN (0,5) AND counted AND excess>0)"
                       " OR (type=5 AND paid AND counted AND fl<0) OR (type=11 AND ab>0) THEN 1"), // incomeCount
        QStringLiteral("type=5 THEN 1"),                                               // totalBaoXiaoCount
        QStringLiteral("type=5 AND NOT paid AND net>0 THEN 1"),                        // notBaoXiaoCount
        QStringLiteral("type=20 AND a>0 THEN 1"),                                      // refundCount
        QStringLiteral("1 THEN imgs"),                                                 // imageCount
    };
    QStringList columns{QStringLiteral("mon"), QStringLiteral("type"), QStringLiteral("count(*)")};
    for (const QString& s : sums)
        columns << QStringLiteral("sum(CASE WHEN %1 ELSE 0 END)").arg(s);
    return QStringLiteral("WITH cur(c, b) AS (SELECT ?, ?), arms AS (%1), %2 SELECT %3 FROM w GROUP BY mon, type")
        .arg(armsUnion, perBill, columns.join(QStringLiteral(", ")));
}

DbResult<QList<BillSearchTotals::Month>> BillSearchTotals::read(const QList<BillDao::Conditions>& arms,
                                                                  const std::vector<qint64>& monthStarts,
                                                                  const QString& currency, const QString& baseCurrency)
{
    QList<Month> out;
    const int months = int(monthStarts.size()) - 1;
    if (months <= 0 || arms.isEmpty())
        return out;
    out.resize(months);
    const DbResult<QString> armsUnion = BillDao().searchArmsUnion(
        arms, QStringLiteral("time, type, money, assetid, fromid, targetid, extra, images"));
    if (!armsUnion)
        return DbError{armsUnion.error()};
    QVariantList args{currency, baseCurrency};
    for (const BillDao::Conditions& arm : arms)
        args << arm.args;
    for (int i = 1; i < months; ++i)
        args << monthStarts[size_t(i)];
    DbResult<StatementCache::Lease> lease = TableAccess::runKept(sql(armsUnion.value(), months), args);
    if (!lease)
        return DbError{lease.error()};
    // The money fields and then the counts of StatSet, in the statement's order.
    static const std::vector<double StatSet::*> money{
        &StatSet::incomeIn,          &StatSet::baoxiaoIn,         &StatSet::refundIn,
        &StatSet::transferIn,        &StatSet::creditHuanKuanIn,  &StatSet::zhaiwuShouKuanIn,
        &StatSet::zhaiwuLixiInflow,  &StatSet::pureIncome,        &StatSet::baoxiaoIncome,
        &StatSet::refundIncome,      &StatSet::refundSpend,       &StatSet::zhaiwuDebtIn,
        &StatSet::zhaiwuLixiIncome,  &StatSet::spendOut,          &StatSet::baoxiaoOut,
        &StatSet::transferOut,       &StatSet::transferFeeOut,    &StatSet::creditHuanKuanOut,
        &StatSet::zhaiwuLoanOut,     &StatSet::zhaiwuHuanKuanOut, &StatSet::zhaiwuLixiOutflow,
        &StatSet::pureSpend,         &StatSet::baoxiaoSpend,      &StatSet::transferFee,
        &StatSet::zhaiwuLixiSpend,   &StatSet::totalBaoXiao,      &StatSet::notBaoXiao,
        &StatSet::hasBaoXiao,        &StatSet::baoxiaoWithRefund, &StatSet::transfer,
        &StatSet::creditHuanKuan,    &StatSet::coupon,            &StatSet::edBaoxiao,
        &StatSet::refund,            &StatSet::totalFlagBoth,     &StatSet::totalFlagNotBudget,
        &StatSet::totalFlagNotCount,
    };
    static const std::vector<int StatSet::*> counts{
        &StatSet::transferCount,     &StatSet::creditHuanKuanCount, &StatSet::spendCount,
        &StatSet::incomeCount,       &StatSet::totalBaoXiaoCount,   &StatSet::notBaoXiaoCount,
        &StatSet::refundCount,       &StatSet::imageCount,
    };
    // A month's types are added in whole cents, then made amounts once.
    std::vector<std::vector<qint64>> monthCents(size_t(months), std::vector<qint64>(money.size(), 0));
    RowSource& rows = lease.value().rows();
    while (rows.next()) {
        const qint64 mon = rows.integer(0);
        if (mon < 0 || mon >= months)
            continue;
        Month& m = out[mon];
        m.typeCounts[int(rows.integer(1))] += int(rows.integer(2));
        int c = 3;
        for (size_t f = 0; f < money.size(); ++f)
            monthCents[size_t(mon)][f] += rows.integer(c++);
        for (int StatSet::*field : counts)
            m.stat.*field += int(rows.integer(c++));
    }
    if (!rows.error().isEmpty())
        return DbError{rows.error()};
    for (int i = 0; i < months; ++i) {
        for (size_t f = 0; f < money.size(); ++f)
            out[i].stat.*money[f] = double(monthCents[size_t(i)][f]) / 100.0;
    }
    return out;
}

} // namespace zv
