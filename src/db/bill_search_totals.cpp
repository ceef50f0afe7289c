/*
 * Builds one SQL statement that adds up bills by month and type in whole cents, runs it, and turns
 * the grouped rows into month statistics. Data flows through chained named queries: the selected
 * bills, their amounts, refunds taken off, reimbursement settled, then one group per month and
 * type. `sql` and `read` are a matched pair: the order of the result columns and of the `?` values
 * in the text is the order in which `read` takes and binds them. What a money or count slot stands
 * for depends on the bill type, so the slot expressions and the `switch` in `read` have to change
 * together.
 */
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
    // An amount of 12.34 becomes 1234. A NULL amount stays NULL through `round` and `CAST`, and
    // `sum` skips it.
    return QStringLiteral("CAST(round((%1)*100) AS INTEGER)").arg(amount);
}

/// A number of the extension read as the bill reads it: integers, reals and
/// numeric texts, `fallback` when absent or null.
QString number(const QString& json, const QString& path, const QString& fallback)
{
    // The cast gives 0 for a text that is not a number, so `fallback` covers only an absent key, a
    // JSON null or a NULL `json`.
    return QStringLiteral("ifnull(CAST(json_extract(%1,'%2') AS REAL),%3)").arg(json, path, fallback);
}

/// The amount of a bill in the currency of the code `code` (an expression):
/// the first of its source, target and base amounts whose code matches,
/// else its money (`Bill::getMoneyInBase`).
QString moneyIn(const QString& json, const QString& money, const QString& code)
{
    // The order of the tests decides when two codes are equal: source wins over target, target
    // over base. A matching code whose value is absent gives 0, not the bill's money. All six
    // texts go in with one `arg` call, so a percent sign inside an inserted text is not taken for
    // a placeholder.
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
    // `json_extract` returns an object as minified text, so an empty object compares equal to '{}'
    // however it was spaced when stored. Without the `ifnull` an absent key would give NULL, which
    // would spread into `old OR v2` further down.
    return QStringLiteral("ifnull(json_type(x,'$.%1')='object' AND json_extract(x,'$.%1')!='{}',0)").arg(key);
}

} // namespace

// `months` sets how many month ends the text has placeholders for, always one fewer than the
// months. The text depends on nothing but the three arguments, so equal arguments give the same
// statement.
QString BillSearchTotals::sql(const QString& bills, int months, bool sameCurrency)
{
    // The month of a bill: the first whose end is past its time.
    QString month = QStringLiteral("0");
    // With one month the number is the constant 0 and the text has no month placeholder, matching
    // the loop in `read` that then binds none.
    if (months > 1) {
        month = QStringLiteral("CASE");
        // For three months this gives WHEN time<? THEN 0 WHEN time<? THEN 1 ELSE 2. The comparison
        // is strict, so a bill at the very second a month starts belongs to that month.
        for (int i = 0; i + 1 < months; ++i)
            month += QStringLiteral(" WHEN time<? THEN %1").arg(i);
        // The last month has no test of its own: any time at or past the last bound end lands
        // here, and any time before the first end lands in month 0. The bills passed in must
        // therefore already lie within the months.
        month += QStringLiteral(" ELSE %1 END").arg(months - 1);
    }

    // The column name under which the innermost select of `p` offers the extension. It is NULL
    // when the extension is absent or the text null, and that is what the guards below test.
    const QString x = QStringLiteral("x");
    // Refunds count only with a non-empty list of them; the older single
    // refund, when there is one, names the bill read.
    const QString refunded =
        QStringLiteral("CASE WHEN %1 THEN CASE WHEN ifnull(CAST(json_extract(x,'$.refundid') AS INTEGER),0)>0 AND %2>0"
                       " THEN %3 ELSE %4 END ELSE 0 END")
            .arg(namesSubBills(QStringLiteral("rfds")), number(x, QStringLiteral("$.refundv"), QStringLiteral("0")),
                 subBillCents(QStringLiteral("CAST(json_extract(x,'$.refundid') AS INTEGER)")),
                 subBillCents(QStringLiteral("SELECT CAST(key AS INTEGER) FROM json_each(x,'$.rfds')")));
    // The ids are the keys of the object; its values are not read. They pass through IN, so an id
    // named twice adds its sub-bill once, and ids that match no row add 0.
    const QString reimbursed =
        QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END")
            .arg(namesSubBills(QStringLiteral("bxs")),
                 subBillCents(QStringLiteral("SELECT CAST(key AS INTEGER) FROM json_each(x,'$.bxs')")));

    // p: each bill's amounts in cents; q: net of refunds; w: its share of
    // the reimbursement and the amount its flags take. Most bills have no
    // extension, and only reimbursable spending has reimbursement fields:
    // the JSON functions run only where they can find something. Each step
    // is read once per bill (OFFSET keeps SQLite from copying a step's
    // expressions into every use of its columns).
    const QString guarded = QStringLiteral("CASE WHEN x IS NULL THEN %1 ELSE %2 END");
    // This `arg` fills only %1, the lowest placeholder; the two-argument calls below then fill %2
    // and %3 in that order.
    const QString ofReimbursable = QStringLiteral("CASE WHEN x IS NULL OR type!=%1 THEN %2 ELSE %3 END")
                                       .arg(QString::number(Bill::kBaoxiao));
    // The currency codes come from the one-row `cur` query instead of placeholders of their own,
    // so each is bound once however often these expressions are repeated in the text.
    const QString inCurrency = cents(moneyIn(x, QStringLiteral("money"), QStringLiteral("(SELECT c FROM cur)")));
    const QString inBase = cents(moneyIn(x, QStringLiteral("money"), QStringLiteral("(SELECT b FROM cur)")));
    // The bill's own money with no currency matched. It serves bills without an extension, and is
    // also kept as `raw`, which stands in when a reimbursable bill has no reimbursed amount of its
    // own.
    const QString plain = cents(QStringLiteral("money"));
    // Worked through: a=10000 with refunds r=4000 gives net 6000 and excess 0, while r=13000 gives
    // net 0 and excess 3000. If the bill is reimbursed with bxd=5500, the net of 6000 leaves
    // fl=500, and bxd=6500 leaves fl=-500. An absent `baoxiaov` reads as -1, hence -100 cents, so
    // a negative `bv` means none was given. A NULL `ab0` makes `ab` equal `a`. SQLite accepts
    // OFFSET only after LIMIT, and LIMIT -1 sets no limit.
    const QString perBill =
        QStringLiteral(
            "p AS (SELECT %1 AS mon, type, ifnull(assetid,-1) AS asset, ifnull(fromid,-1) AS src,"
            " ifnull(targetid,-1) AS dst, %2 AS a, %3 AS ab0, %4 AS raw, %5 AS flag, %6 AS fee, %7 AS r, %8 AS bxd,"
            " %9 AS old, %10 AS v2, %11 AS bv,"
            " CASE WHEN images IS NULL OR images='null' THEN 0"
            " ELSE (SELECT count(*) FROM json_each(images) WHERE type='text') END AS imgs"
            " FROM (SELECT *, CASE WHEN extra IS NULL OR extra='null' THEN NULL WHEN json_valid(extra) THEN extra END"
            " AS x FROM arms WHERE (extra IS NULL OR extra='null' OR json_valid(extra))"
            " AND (images IS NULL OR images='null' OR json_valid(images))) LIMIT -1 OFFSET 0),"
            "q AS (SELECT *, CASE WHEN ab0 IS NULL THEN a ELSE ab0 END AS ab, (flag&1)=0 AS counted,"
            " (flag&1)!=0 AS nc, (flag&2)!=0 AS nb,"
            " CASE WHEN r>0 AND a-r<=0 THEN 0 WHEN r>0 THEN a-r ELSE a END AS net,"
            " CASE WHEN r>0 AND a-r<0 THEN r-a ELSE 0 END AS excess,"
            " CASE WHEN (flag&1)=0 AND fee<0 THEN -fee ELSE 0 END AS coupon FROM p LIMIT -1 OFFSET 0),"
            "w AS (SELECT *, (old OR v2) AS paid, CASE WHEN old OR v2 THEN net-bxd ELSE 0 END AS fl FROM q"
            " LIMIT -1 OFFSET 0)")
            .arg(month, guarded.arg(plain, inCurrency),
                 // The base currency's amount is made only where it differs.
                 sameCurrency ? QStringLiteral("NULL") : guarded.arg(plain, inBase), plain,
                 guarded.arg(QStringLiteral("0"), QStringLiteral("ifnull(CAST(json_extract(x,'$.flag') AS INTEGER),0)")),
                 guarded.arg(QStringLiteral("0"), cents(number(x, QStringLiteral("$.transfee"), QStringLiteral("0")))),
                 guarded.arg(QStringLiteral("0"), refunded), ofReimbursable.arg(QStringLiteral("0"), reimbursed),
                 ofReimbursable.arg(QStringLiteral("0"),
                                    QStringLiteral("ifnull(CAST(json_extract(x,'$.baoxiaoed') AS INTEGER),0)=1")),
                 ofReimbursable.arg(QStringLiteral("0"), namesSubBills(QStringLiteral("bxs"))),
                 ofReimbursable.arg(QStringLiteral("-100"),
                                    cents(number(x, QStringLiteral("$.baoxiaov"), QStringLiteral("-1")))));

    // What a bill adds to a month list without an account (so a bill
    // without an account counts as the list's) goes to a few slots whose
    // meaning depends on its type (`read` names them): the month and type
    // group adds each slot once per bill.
    const QString p = QStringLiteral("(counted AND net>0)");
    // The part of the refunds beyond the bill's amount. It changes sides: on spending it counts as
    // income, on income as spending.
    const QString e = QStringLiteral("(counted AND excess>0)");
    // Only a positive fee is a cost. A negative one became `coupon` in `q`: a transfer of 10000
    // with a fee of -200 has coupon 200, so `a+coupon` is 10200 and the fee slots get nothing.
    const QString f = QStringLiteral("(counted AND fee>0)");
    // Nine money slots followed by four count slots, in the order `read` indexes them. Each text
    // is the inside of a CASE on the type, closed by ELSE 0 END below, so a type it does not name
    // adds 0. The type numbers are written out here and must agree with the `Bill` constants that
    // `read` switches on.
    const QStringList shares{
        QStringLiteral("WHEN 0 THEN CASE WHEN %1 THEN net ELSE 0 END WHEN 1 THEN CASE WHEN %1 THEN net ELSE 0 END"
                       " WHEN 2 THEN CASE WHEN src!=-1 AND dst=-1 THEN a+coupon ELSE 0 END"
                       " WHEN 3 THEN CASE WHEN src!=-1 AND dst=-1 THEN a+coupon ELSE 0 END"
                       " WHEN 4 THEN ab WHEN 6 THEN ab WHEN 7 THEN ab WHEN 9 THEN ab"
                       " WHEN 5 THEN CASE WHEN old AND dst=-1 THEN CASE WHEN bv>=0 THEN bv ELSE raw END ELSE 0 END"
                       " WHEN 10 THEN CASE WHEN ab>0 AND asset=-1 THEN ab ELSE 0 END"
                       " WHEN 11 THEN CASE WHEN ab>0 AND asset=-1 THEN ab ELSE 0 END"
                       " WHEN 20 THEN CASE WHEN asset=-1 THEN a ELSE 0 END"
                       " WHEN 21 THEN CASE WHEN asset=-1 THEN a ELSE 0 END")
            .arg(p),
        QStringLiteral("WHEN 0 THEN CASE WHEN %1 THEN excess ELSE 0 END WHEN 1 THEN CASE WHEN %1 THEN excess ELSE 0 END"
                       " WHEN 2 THEN CASE WHEN src=-1 THEN a ELSE 0 END WHEN 3 THEN CASE WHEN src=-1 THEN a ELSE 0 END"
                       " WHEN 5 THEN CASE WHEN paid AND counted AND fl<0 THEN -fl ELSE 0 END"
                       " WHEN 10 THEN CASE WHEN ab>0 THEN ab ELSE 0 END WHEN 11 THEN CASE WHEN ab>0 THEN ab ELSE 0 END"
                       " WHEN 20 THEN a WHEN 21 THEN a")
            .arg(e),
        QStringLiteral("WHEN 0 THEN CASE WHEN asset=-1 THEN a ELSE 0 END WHEN 1 THEN CASE WHEN asset=-1 THEN a ELSE 0 END"
                       " WHEN 2 THEN CASE WHEN %1 THEN fee ELSE 0 END WHEN 3 THEN CASE WHEN %1 THEN fee ELSE 0 END"
                       " WHEN 5 THEN CASE WHEN %2 THEN excess ELSE 0 END")
            .arg(f, e),
        QStringLiteral("WHEN 2 THEN CASE WHEN %1 AND src=-1 THEN fee ELSE 0 END"
                       " WHEN 3 THEN CASE WHEN %1 AND src=-1 THEN fee ELSE 0 END"
                       " WHEN 5 THEN CASE WHEN asset=-1 THEN a ELSE 0 END")
            .arg(f),
        QStringLiteral("WHEN 2 THEN a+coupon WHEN 3 THEN a+coupon"
                       " WHEN 5 THEN CASE WHEN paid AND counted AND fl>0 THEN fl ELSE 0 END"),
        QStringLiteral("WHEN 5 THEN CASE WHEN net>=0 THEN net ELSE 0 END"),
        QStringLiteral("WHEN 5 THEN CASE WHEN NOT paid AND net>0 THEN net ELSE 0 END"),
        QStringLiteral("WHEN 5 THEN CASE WHEN bxd>0 THEN bxd ELSE 0 END"),
        QStringLiteral("WHEN 5 THEN CASE WHEN a>0 THEN a ELSE 0 END"),
        // counts
        QStringLiteral("WHEN 0 THEN %1 WHEN 1 THEN %1 WHEN 2 THEN %2 WHEN 3 THEN %2"
                       " WHEN 5 THEN paid AND counted AND fl<0 WHEN 10 THEN ab>0 WHEN 11 THEN ab>0 WHEN 20 THEN a>0")
            .arg(p, f),
        QStringLiteral("WHEN 0 THEN %1 WHEN 1 THEN %1 WHEN 2 THEN a+coupon>0 WHEN 3 THEN a+coupon>0 WHEN 5 THEN %1")
            .arg(e),
        QStringLiteral("WHEN 5 THEN paid AND counted AND fl>0"),
        QStringLiteral("WHEN 5 THEN NOT paid AND net>0"),
    };
    // Refunds are already taken off here. A reimbursed bill gives only the difference left after
    // reimbursement, whichever its sign, and one not yet reimbursed gives 0.
    const QString flagAmount = QStringLiteral("(CASE WHEN type IN (0,1,10,11) THEN net WHEN type=5 AND paid THEN abs(fl)"
                                              " ELSE 0 END)");
    // `read` takes these columns by position: month, type, bill count, nine money sums, four
    // counts, coupon, three flag sums, images. A column added or moved here shifts all those after
    // it there.
    QStringList columns{QStringLiteral("mon"), QStringLiteral("type"), QStringLiteral("count(*)")};
    for (const QString& share : shares)
        columns << QStringLiteral("sum(CASE type %1 ELSE 0 END)").arg(share);
    // The three flag sums exclude one another, so a bill adds to at most one: flag 3 goes to the
    // first, 2 to the second, 1 to the third.
    columns << QStringLiteral("sum(coupon)") << QStringLiteral("sum(CASE WHEN nb AND nc THEN %1 ELSE 0 END)").arg(flagAmount)
            << QStringLiteral("sum(CASE WHEN nb AND NOT nc THEN %1 ELSE 0 END)").arg(flagAmount)
            << QStringLiteral("sum(CASE WHEN nc AND NOT nb THEN %1 ELSE 0 END)").arg(flagAmount)
            << QStringLiteral("sum(imgs)");
    // The `?` values bind by their place in the text, so `cur` has to stay first, then the bills,
    // then `p` with the month ends. `bills` must be a select that yields time, type, money,
    // assetid, fromid, targetid, extra and images, the columns `p` reads.
    return QStringLiteral("WITH cur(c, b) AS (SELECT ?, ?), arms AS (%1), %2 SELECT %3 FROM w GROUP BY mon, type")
        .arg(bills, perBill, columns.join(QStringLiteral(", ")));
}

DbResult<QList<BillSearchTotals::Month>> BillSearchTotals::read(const QList<qint64>& ids,
                                                                  const std::vector<qint64>& monthStarts,
                                                                  const QString& currency, const QString& baseCurrency)
{
    QList<Month> out;
    // The last entry is the end of the last month, so n+1 entries make n months. An empty vector
    // gives -1 and returns below.
    const int months = int(monthStarts.size()) - 1;
    // Without ids the answer is an empty list, not a list of zero months.
    if (months <= 0 || ids.isEmpty())
        return out;
    // A month with no bills keeps its place in the list, with its sums at zero.
    out.resize(months);
    // The ids travel as one JSON array in a single value, so the text does not grow with their
    // number. IN makes a repeated id count once.
    static const QString kBills =
        QStringLiteral("SELECT time, type, money, assetid, fromid, targetid, extra, images FROM user_bill"
                       " WHERE id IN (SELECT value FROM json_each(?))");
    QVariantList args{currency, baseCurrency, TableAccess::idListArg(ids)};
    // Binds the starts of the second month onwards, which are the ends of the months before them.
    // With starts 100 and 200 and the end 300, only 200 is bound: time 199 falls in month 0 and
    // time 200 in month 1.
    for (int i = 1; i < months; ++i)
        args << monthStarts[size_t(i)];
    DbResult<StatementCache::Lease> lease =
        TableAccess::runKept(sql(kBills, months, currency == baseCurrency), args);
    if (!lease)
        return DbError{lease.error()};
    // These two sizes must match the money and count entries of `shares` in `sql`, because the
    // column counter below walks by them.
    constexpr int kMoneySlots = 9;
    constexpr int kCountSlots = 4;
    // A month's slots are added in whole cents per type, then given their
    // meaning and made amounts once.
    struct Sums
    {
        qint64 money[kMoneySlots] = {};
        qint64 counts[kCountSlots] = {};
        qint64 bills = 0;
        qint64 coupon = 0;
        qint64 flags[3] = {};
        qint64 images = 0;
    };
    // One map per month, keyed by bill type. Looking up a new type creates a zeroed entry.
    std::vector<QMap<int, Sums>> sums(static_cast<size_t>(months));
    RowSource& rows = lease.value().rows();
    while (rows.next()) {
        const qint64 mon = rows.integer(0);
        // The month number is about to index `sums`, so a value outside it is passed over.
        if (mon < 0 || mon >= months)
            continue;
        Sums& t = sums[size_t(mon)][int(rows.integer(1))];
        // Columns 0 and 1 were the month and type. From here the counter must take each column
        // once, in order: the count is 2, money 3 to 11, counts 12 to 15, coupon 16, flags 17 to
        // 19, images 20.
        int c = 2;
        t.bills += rows.integer(c++);
        for (qint64& m : t.money)
            m += rows.integer(c++);
        for (qint64& n : t.counts)
            n += rows.integer(c++);
        t.coupon += rows.integer(c++);
        for (qint64& fl : t.flags)
            fl += rows.integer(c++);
        t.images += rows.integer(c++);
    }
    // `next` returning false ends the loop on a failure as well as at the last row, so the error
    // is checked before any sum is used. No partial totals are returned.
    if (!rows.error().isEmpty())
        return DbError{rows.error()};
    for (int i = 0; i < months; ++i) {
        Month& m = out[i];
        StatSet& st = m.stat;
        qint64 coupon = 0;
        qint64 flags[3] = {};
        // The cents of each field, added over the month's types.
        std::vector<std::pair<double StatSet::*, qint64>> added;
        // Finds the running cents of a field, or starts them at 0. Several types feed one field,
        // such as `refundIncome` from spending and from reimbursable bills, so they are added as
        // integers first. The returned reference holds only until the next call, which may grow
        // the vector; use it within the same statement.
        const auto centsOf = [&added](double StatSet::*field) -> qint64& {
            for (auto& [f, c] : added) {
                if (f == field)
                    return c;
            }
            return added.emplace_back(field, 0).second;
        };
        for (auto it = sums[size_t(i)].cbegin(); it != sums[size_t(i)].cend(); ++it) {
            const int type = it.key();
            const Sums& t = it.value();
            const qint64* s = t.money;
            const qint64* n = t.counts;
            // Counts, coupon, flags and images are taken before the `switch`, so a type without a
            // case still adds to them.
            m.typeCounts[type] += int(t.bills);
            coupon += t.coupon;
            for (int f = 0; f < 3; ++f)
                flags[f] += t.flags[f];
            st.imageCount += int(t.images);
            switch (type) {
            // Spending of 50.00 without an account, refunded by 20.00, gives `pureSpend` 30.00 but
            // `spendOut` 50.00, as the outflow ignores refunds and the not-counted flag. Refunded
            // by 70.00 it gives no `pureSpend`, 20.00 of `refundIncome` and one more in
            // `incomeCount`.
            case Bill::kSpend:
                centsOf(&StatSet::pureSpend) += s[0];
                centsOf(&StatSet::refundIncome) += s[1];
                centsOf(&StatSet::spendOut) += s[2];
                st.spendCount += int(n[0]);
                st.incomeCount += int(n[1]);
                break;
            // The mirror of spending: refunds beyond the income become `refundSpend` and count as
            // a spend.
            case Bill::kIncome:
                centsOf(&StatSet::pureIncome) += s[0];
                centsOf(&StatSet::refundSpend) += s[1];
                centsOf(&StatSet::incomeIn) += s[2];
                st.incomeCount += int(n[0]);
                st.spendCount += int(n[1]);
                break;
            case Bill::kTransfer:
            // Both types fill the same slots and differ only in their target fields, while their
            // fees share `transferFee`. A bill with a source account but no target is an inflow,
            // and one without a source an outflow.
            case Bill::kCreditRepay: {
                const bool transfer = type == Bill::kTransfer;
                centsOf(transfer ? &StatSet::transferIn : &StatSet::creditHuanKuanIn) += s[0];
                centsOf(transfer ? &StatSet::transferOut : &StatSet::creditHuanKuanOut) += s[1];
                centsOf(&StatSet::transferFee) += s[2];
                centsOf(&StatSet::transferFeeOut) += s[3];
                centsOf(transfer ? &StatSet::transfer : &StatSet::creditHuanKuan) += s[4];
                // A counted positive fee makes the transfer count as one spend; the transfer
                // itself is counted separately below.
                st.spendCount += int(n[0]);
                (transfer ? st.transferCount : st.creditHuanKuanCount) += int(n[1]);
                break;
            }
            // The four debt types put their base-currency amount in the first slot and add no
            // counts.
            case Bill::kDebtReceive:
                centsOf(&StatSet::zhaiwuShouKuanIn) += s[0];
                break;
            case Bill::kDebtBorrow:
                centsOf(&StatSet::zhaiwuDebtIn) += s[0];
                break;
            case Bill::kDebtLend:
                centsOf(&StatSet::zhaiwuLoanOut) += s[0];
                break;
            case Bill::kDebtRepay:
                centsOf(&StatSet::zhaiwuHuanKuanOut) += s[0];
                break;
            // A net of 90.00 reimbursed with 85.00 gives `baoxiaoSpend` 5.00 and one spend;
            // reimbursed with 95.00 it gives `baoxiaoIncome` 5.00 and one income. Not yet
            // reimbursed, the 90.00 goes to `notBaoXiao` instead.
            case Bill::kBaoxiao:
                centsOf(&StatSet::baoxiaoIn) += s[0];
                centsOf(&StatSet::baoxiaoIncome) += s[1];
                centsOf(&StatSet::refundIncome) += s[2];
                centsOf(&StatSet::baoxiaoOut) += s[3];
                centsOf(&StatSet::baoxiaoSpend) += s[4];
                centsOf(&StatSet::totalBaoXiao) += s[5];
                centsOf(&StatSet::notBaoXiao) += s[6];
                centsOf(&StatSet::hasBaoXiao) += s[7];
                centsOf(&StatSet::baoxiaoWithRefund) += s[8];
                st.incomeCount += int(n[0] + n[1]);
                st.spendCount += int(n[2]);
                st.notBaoXiaoCount += int(n[3]);
                // Takes all bills of the type, whatever their flags or reimbursement, unlike the
                // counts above.
                st.totalBaoXiaoCount += int(t.bills);
                break;
            // The flow field takes only interest without an account, the spend field all of it;
            // both skip amounts that are not positive.
            case Bill::kDebtInterestOut:
                centsOf(&StatSet::zhaiwuLixiOutflow) += s[0];
                centsOf(&StatSet::zhaiwuLixiSpend) += s[1];
                st.spendCount += int(n[0]);
                break;
            case Bill::kDebtInterestIn:
                centsOf(&StatSet::zhaiwuLixiInflow) += s[0];
                centsOf(&StatSet::zhaiwuLixiIncome) += s[1];
                st.incomeCount += int(n[0]);
                break;
            // The inflow takes only refunds without an account, the total all of them.
            case Bill::kRefund:
                centsOf(&StatSet::refundIn) += s[0];
                centsOf(&StatSet::refund) += s[1];
                st.refundCount += int(n[0]);
                break;
            // Shares `baoxiaoIn` with the reimbursable bills above, so that field is complete only
            // after the loop over types.
            case Bill::kBaoxiaoRecord:
                centsOf(&StatSet::baoxiaoIn) += s[0];
                centsOf(&StatSet::edBaoxiao) += s[1];
                break;
            default:
                break;
            }
        }
        centsOf(&StatSet::coupon) += coupon;
        centsOf(&StatSet::totalFlagBoth) += flags[0];
        centsOf(&StatSet::totalFlagNotBudget) += flags[1];
        centsOf(&StatSet::totalFlagNotCount) += flags[2];
        // The only step from cents to amounts: one division per field, 1999 to 19.99, after all
        // types are added, so no rounding builds up.
        for (const auto& [field, c] : added)
            st.*field = double(c) / 100.0;
    }
    return out;
}

} // namespace zv
