// An account's kept month totals: after any write and the upkeep that
// follows, they equal what the account's month list adds up over the
// month's bills read fresh; while a write is not yet counted, or the zone,
// the base currency or the account's currency differ from the count's,
// they give way to that reading.
#include "core/user_api_configs.h"
#include "db/asset_month_bill_source.h"
#include "db/bill_dao.h"
#include "db/bill_derived_schema.h"
#include "db/bill_derived_upkeep.h"
#include "db/bill_stat_build.h"
#include "db/db_provider.h"
#include "model/billlist/bill_list_totals.h"
#include "support/bill_builder.h"
#include "support/random_bill_book.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/zone_guard.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <cmath>
#include <functional>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("u1");
// The SQL strings of the cases write these ids as plain numbers, 7 for this account and 9 for
// kOther, so a new value here has to be carried into those strings too.
constexpr qint64 kAccount = 7;
constexpr qint64 kOther = 9;
constexpr qint64 kCard = 11;
constexpr qint64 kBook = 100;
constexpr qint64 kFamily = 200;

// Local time in whatever zone is set at the call. Noon as the default keeps a bill well inside its
// day.
qint64 may(int day, int hour = 12)
{
    return localTime(2026, 5, day, hour);
}

// An account column left at -1 names no account. The amounts under test depend on which of asset,
// from and target holds the account, so each case sets just the columns it needs.
Bill bill(qint64 id, int type, double money, qint64 time, qint64 asset, qint64 from = -1, qint64 target = -1)
{
    Bill b = makeBill(id, type, money, time);
    b.userid = kUser;
    b.status = Bill::kStatusSynced;
    b.bookId = kBook;
    b.assetid = asset;
    b.fromid = from;
    b.targetid = target;
    b.cateid = 501;
    return b;
}

Bill spend(qint64 id, double money, qint64 time = may(10), qint64 asset = kAccount)
{
    return bill(id, Bill::kSpend, money, time, asset);
}

// A transfer names its accounts in fromid and targetid only; assetid stays -1, so a reading by
// assetid alone would not find it.
Bill transfer(qint64 id, double money, qint64 from, qint64 target, qint64 time = may(11))
{
    return bill(id, Bill::kTransfer, money, time, -1, from, target);
}

// Works on a copy and creates the extra only when there is none, so nested calls add up:
// inUsd(withExtra(transfer, fee)) keeps the fee and adds the currency to it.
Bill withExtra(Bill b, const std::function<void(BillExtra&)>& set)
{
    if (!b.extra)
        b.extra = BillExtra();
    set(*b.extra);
    return b;
}

Bill inBook(Bill b, qint64 book)
{
    b.bookId = book;
    return b;
}

/// A refund or reimbursement record of `owner`.
Bill subOf(qint64 id, int type, double money, qint64 owner, qint64 time, qint64 asset = kAccount)
{
    // The link to the owner is bxsid for refunds and reimbursement records alike. The owner's side
    // of the link, rfds or bxs, is not set here; a case has to write it on the owner itself.
    Bill b = bill(id, type, money, time, asset);
    b.cateid.reset();
    return withExtra(b, [owner](BillExtra& e) { e.bxsid = owner; });
}

// The bill's own money is left as it was; callers pass the same figure again as cny.
// inUsd(spend(1, 72.1), 10, 72.1) is a bill of 72.1 with 10 USD as both its source and its target
// value.
Bill inUsd(Bill b, double usd, double cny)
{
    return withExtra(std::move(b), [usd, cny](BillExtra& e) {
        CurrencyExtra c;
        c.srcSymbol = QStringLiteral("USD");
        c.srcValue = usd;
        c.baseSymbol = QStringLiteral("CNY");
        c.baseValue = cny;
        c.targetSymbol = QStringLiteral("USD");
        c.targetValue = usd;
        e.curr = c;
    });
}

/// Every field of the totals, amounts and counts.
QList<double> fieldsOf(const StatSet& s)
{
    // Each field is described by a member pointer to an amount or to a count; a null money pointer
    // means the count is the one to read. The values come out in the order of StatSet::fields(),
    // which sameTotals relies on to name the field that differs.
    QList<double> out;
    for (const StatSet::Field& f : StatSet::fields())
        out << (f.money ? s.*f.money : double(s.*f.count));
    return out;
}

/// What the account's month list shows of the month: its bills read fresh
/// and added as the list adds them.
MonthBillSource::MonthTotals freshTotals(qint64 account, qint64 head, const QString& currency,
                                         const QString& user = kUser)
{
    MonthBillSource::MonthTotals totals;
    for (const auto& b : AssetMonthBillSource(user, account).outlineOfMonth(head).bills) {
        BillListTotals::add(*b, totals.stat, nullptr, nullptr, account, currency);
        // The type counts and the number of bills stand beside the StatSet, not in it, so they are
        // counted here for the comparison with the kept ones.
        ++totals.typeCounts[b->type];
        ++totals.bills;
    }
    return totals;
}

/// Kept and fresh totals are equal: counts exactly, amounts up to the order
/// of adding (the kept ones add each book's sum).
bool sameTotals(const MonthBillSource::MonthTotals& kept, const MonthBillSource::MonthTotals& fresh,
                QString& why)
{
    // The message gives only the number of bills, so two equal numbers in it mean that the counts
    // by type differ.
    if (kept.bills != fresh.bills || kept.typeCounts != fresh.typeCounts) {
        why = QStringLiteral("bills %1 against %2").arg(kept.bills).arg(fresh.bills);
        return false;
    }
    const QList<double> a = fieldsOf(kept.stat);
    const QList<double> b = fieldsOf(fresh.stat);
    for (qsizetype i = 0; i < a.size(); ++i) {
        // The allowance is relative for amounts above 1 and a flat 1e-9 below: a fresh 1000 allows
        // a difference of 1e-6, a fresh 0 one of 1e-9. Counts pass through the same test as
        // doubles, where a difference of one still fails at any size these cases reach.
        if (std::abs(a[i] - b[i]) > 1e-9 * std::max(1.0, std::abs(b[i]))) {
            // Seventeen significant digits are enough to print any two different doubles
            // differently, so a difference in the last bit shows in the message.
            why = QStringLiteral("%1: %2 against %3")
                      .arg(QLatin1String(StatSet::fields()[size_t(i)].name))
                      .arg(a[i], 0, 'g', 17)
                      .arg(b[i], 0, 'g', 17);
            return false;
        }
    }
    return true;
}

// An empty result means the month has to be read from its bills. The cases assert on this
// emptiness as much as on the totals, since outdated totals handed out as current would be the
// real failure.
std::optional<MonthBillSource::MonthTotals> kept(qint64 account, qint64 head, const QString& currency,
                                                 const QString& user = kUser)
{
    return AssetMonthBillSource(user, account).keptTotals(head, account, currency);
}

// Writes straight to the tables, past BillDao, so only what the database itself does on a write
// can mark the month as not counted.
bool exec(const QString& sql)
{
    QSqlQuery q(DBProvider::db().database().value());
    if (q.exec(sql))
        return true;
    qWarning().noquote() << sql << q.lastError().text();
    return false;
}

// OR REPLACE lets a second call with the same id change the account's currency. A failed QVERIFY2
// here leaves only this function, not the test that called it.
void addAccount(qint64 id, const QString& currency)
{
    QSqlQuery q(DBProvider::db().database().value());
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO user_asset (id, userid, name, icon, money, type, stype, "
                             "currency) VALUES (?, ?, 'a', 'i', 0, 0, 0, ?)"));
    q.addBindValue(id);
    q.addBindValue(kUser);
    q.addBindValue(currency);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

using Bills = QList<Bill>;

} // namespace

class TestKeptAccountMonths : public QObject
{
    Q_OBJECT

private:
    // Qt Test runs init and cleanup around each data row, not just each test function, so every
    // row starts on its own database and no count carries over from the row before.
    std::unique_ptr<TempDatabase> m_db;

    QString base() const { return UserApiConfigs::getBaseCurrency(); }

    /// Every account of the cases, in May and in April, kept against fresh.
    void checkEveryAccount(const QList<qint64>& accounts, const QHash<qint64, QString>& currencies = {})
    {
        for (const qint64 account : accounts) {
            // An account missing from the map is asked in the base currency.
            const QString currency = currencies.value(account, base());
            // The parameter is called head, but a moment late on the month's last day is passed:
            // any time within the month has to find that month.
            for (const qint64 head : {may(31, 20), localTime(2026, 4, 30, 20)}) {
                const auto totals = kept(account, head, currency);
                // Not kept is a failure here even for an account with no bills in the month. Once
                // the upkeep has run, a month counted as empty must be told apart from one that
                // was never counted.
                QVERIFY2(totals, qPrintable(QStringLiteral("account %1 not kept").arg(account)));
                QString why;
                QVERIFY2(sameTotals(*totals, freshTotals(account, head, currency), why),
                         qPrintable(QStringLiteral("account %1: ").arg(account) + why));
            }
        }
    }

private Q_SLOTS:
    void init() { m_db = std::make_unique<TempDatabase>(QStringLiteral("accounts")); }
    void cleanup() { m_db.reset(); }

    void keptTotalsEqualAFreshReading_data()
    {
        QTest::addColumn<Bills>("bills");
        // A write after the first count: the month is read from its bills
        // until the upkeep counts it again.
        QTest::addColumn<QString>("change");

        QTest::newRow("spending and income")
            << Bills{spend(1, 12.5), bill(2, Bill::kIncome, 100, may(3), kAccount),
                     spend(3, 7, may(4), kOther)}
            << QString();
        // The coupon is a transfee below zero. The account is the source of the first transfer and
        // the target of the second, so the fee and the coupon are met from different sides.
        QTest::newRow("transfers out and in with fee and coupon")
            << Bills{withExtra(transfer(1, 40, kAccount, kOther), [](BillExtra& e) { e.transfee = 2; }),
                     withExtra(transfer(2, 25, kOther, kAccount), [](BillExtra& e) { e.transfee = -3; })}
            << QString();
        // Built as a transfer because a repayment uses the same two columns, fromid and targetid;
        // only the type differs.
        Bill repay = transfer(1, 300, kAccount, kCard);
        repay.type = Bill::kCreditRepay;
        QTest::newRow("credit repayment")
            << Bills{withExtra(repay, [](BillExtra& e) { e.transfee = 1.5; })} << QString();
        // The refunds, 20 and 45, come to 65 against 50 spent. Only the first falls in May; the
        // second is dated June and goes to another account, so it reaches the compared months only
        // through the owner's rfds.
        QTest::newRow("refund of a bill of the account, in the month and the month after")
            << Bills{withExtra(spend(1, 50),
                               [](BillExtra& e) {
                                   e.rfds = BillIdAmounts{{2, 20}, {3, 45}};
                               }),
                     subOf(2, Bill::kRefund, 20, 1, may(12)),
                     subOf(3, Bill::kRefund, 45, 1, localTime(2026, 6, 2), kOther)}
            << QString();
        // The refund lies in June on another account, while its owner lies in May on this one.
        // Raising the refund from 20 to 60 must still make the account's May give way, so a write
        // to a sub-bill has to mark its owner's month as well as its own.
        QTest::newRow("a refund's money changed later")
            << Bills{withExtra(spend(1, 50),
                               [](BillExtra& e) {
                                   e.rfds = BillIdAmounts{{2, 20}};
                               }),
                     subOf(2, Bill::kRefund, 20, 1, localTime(2026, 6, 2), kOther)}
            << QStringLiteral("UPDATE user_bill SET money = 60 WHERE id = 2");
        // The records come to 90 against a bill of 80, one of them into another account. The other
        // is dated in April, before the bill it belongs to, so the owner and its record are
        // counted in different months.
        QTest::newRow("reimbursement and its records")
            << Bills{withExtra(bill(1, Bill::kBaoxiao, 80, may(5), kAccount),
                               [](BillExtra& e) {
                                   e.bxs = BillIdAmounts{{2, 60}, {3, 30}};
                               }),
                     subOf(2, Bill::kBaoxiaoRecord, 60, 1, may(6), kOther),
                     subOf(3, Bill::kBaoxiaoRecord, 30, 1, localTime(2026, 4, 7))}
            << QString();
        // There are no record bills in this form: the 30 given back out of 40 stands in the bill's
        // own extra, and the receiving account in its targetid.
        QTest::newRow("reimbursed in the older form into another account")
            << Bills{withExtra(bill(1, Bill::kBaoxiao, 40, may(5), kAccount, -1, kOther),
                               [](BillExtra& e) {
                                   e.baoxiaoed = 1;
                                   e.baoxiaov = 30;
                               })}
            << QString();
        // The ids 30 and 31 are the other side of each debt and are not among the accounts
        // checked. The four debts reach the account through fromid or targetid, the two interest
        // bills through assetid.
        QTest::newRow("debts and interest")
            << Bills{bill(1, Bill::kDebtLend, 500, may(6), -1, kAccount, 30),
                     bill(2, Bill::kDebtBorrow, 200, may(7), -1, 31, kAccount),
                     bill(3, Bill::kDebtRepay, 50, may(8), -1, kAccount, 31),
                     bill(4, Bill::kDebtReceive, 70, may(9), -1, 30, kAccount),
                     bill(5, Bill::kDebtInterestOut, 12, may(10), kAccount),
                     bill(6, Bill::kDebtInterestIn, 4, may(11), kAccount)}
            << QString();
        Bill pictured = spend(2, 4);
        pictured.images = QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};
        QTest::newRow("another currency, images and flags")
            << Bills{inUsd(spend(1, 72.1), 10, 72.1), pictured,
                     withExtra(spend(3, 9), [](BillExtra& e) { e.flag = BillExtra::kFlagNotCount; }),
                     inUsd(withExtra(transfer(4, 36, kAccount, kOther), [](BillExtra& e) { e.transfee = 1; }),
                           5, 36)}
            << QString();
        // The kept totals add up each book first and then the books, while the list adds bill by
        // bill. Decimals such as 10.1 and 20.2 have no exact binary form, so the two orders may
        // differ in the last digits, which sameTotals allows for.
        QTest::newRow("bills of several books")
            << Bills{spend(1, 10.1), inBook(spend(2, 20.2, may(2)), kFamily),
                     inBook(transfer(3, 30.3, kOther, kAccount, may(3)), kFamily),
                     inBook(spend(4, 0.7, may(4)), 300)}
            << QString();
        // A count made column by column could meet the same bill two or three times; comparing the
        // number of bills with the list's shows it.
        QTest::newRow("the account in two columns")
            << Bills{bill(1, Bill::kTransfer, 15, may(5), kAccount, kAccount, kOther),
                     bill(2, Bill::kSpend, 8, may(6), kAccount, kAccount, kAccount)}
            << QString();
        // Both readings are asked for the first user. However the list treats the other member's
        // bill, the kept totals have to treat it the same way.
        QTest::newRow("another member's bill on the account") << Bills{spend(1, 5),
                                                                       [] {
                                                                           Bill b = spend(2, 6);
                                                                           b.userid = QStringLiteral("u2");
                                                                           return b;
                                                                       }()}
                                                              << QString();
        // The write changes two accounts at once, the one left and the one joined, and the check
        // after the upkeep covers both.
        QTest::newRow("a spend moved to another account")
            << Bills{spend(1, 5), spend(2, 6)}
            << QStringLiteral("UPDATE user_bill SET assetid = 9 WHERE id = 2");
        QTest::newRow("a transfer's source moved")
            << Bills{transfer(1, 5, kAccount, kCard)}
            << QStringLiteral("UPDATE user_bill SET fromid = 9 WHERE id = 1");
        // Before the write the account is nowhere on this bill, so the month can only be marked
        // from the row's new values. In the two rows above it is the old values that name the
        // account.
        QTest::newRow("a transfer's target moved")
            << Bills{transfer(1, 5, kCard, kOther)}
            << QStringLiteral("UPDATE user_bill SET targetid = 7 WHERE id = 1");
        QTest::newRow("a bill deleted") << Bills{spend(1, 5), spend(2, 6)}
                                        << QStringLiteral("UPDATE user_bill SET status = 0 WHERE id = 1");
        // After a DELETE there are only the old values to tell which month and account the bill
        // was in.
        QTest::newRow("a bill's row removed")
            << Bills{spend(1, 5), spend(2, 6)} << QStringLiteral("DELETE FROM user_bill WHERE id = 2");
        // April gains what May loses, which is why checkEveryAccount compares both months.
        QTest::newRow("a bill moved to the month before")
            << Bills{spend(1, 5), spend(2, 6)}
            << QStringLiteral("UPDATE user_bill SET time = %1 WHERE id = 2").arg(localTime(2026, 4, 29));
        QTest::newRow("an empty month") << Bills{spend(1, 5, may(5), kCard)} << QString();
    }

    void keptTotalsEqualAFreshReading()
    {
        QFETCH(Bills, bills);
        QFETCH(QString, change);
        QVERIFY(BillDao().saveAll(bills).ok());
        // Nothing is counted yet: the months are read from their bills.
        QVERIFY(!kept(kAccount, may(31), base()));
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        const QList<qint64> accounts{kAccount, kOther, kCard};
        checkEveryAccount(accounts);
        // A failed QVERIFY2 inside checkEveryAccount returns only from that helper, so the failure
        // has to be asked for here before going on.
        if (QTest::currentTestFailed())
            return;

        if (!change.isEmpty()) {
            QVERIFY(exec(change));
            // Read from the bills until it is counted.
            QVERIFY(!kept(kAccount, may(31), base()));
            QVERIFY(BillDerivedUpkeep().runToEnd().ok());
            checkEveryAccount(accounts);
        }

        // A count from scratch (on the readers beside the connection) keeps the same.
        QVERIFY(BillStatBuild::run().ok());
        // The count from scratch is held to the same fresh reading as the upkeep, so the two ways
        // of counting cannot drift apart unnoticed.
        checkEveryAccount(accounts);
    }

    void randomBooksAgreeWithAFreshReading_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 31") << quint32(31);
        QTest::newRow("seed 32") << quint32(32);
    }

    /// Bills of every type, with sub-bills, flags, currencies and accounts
    /// in one or two columns, written and then changed in every way.
    void randomBooksAgreeWithAFreshReading()
    {
        QFETCH(quint32, seed);
        RandomBillBook book(seed);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(600));
        // Counted once before the changes, so that the 60 writes fall on months already kept and
        // the second run has to bring those up to date. Without this run the second would be a
        // first count and prove nothing about changes.
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        for (int i = 0; i < 60; ++i)
            QVERIFY(book.changeOne());
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        int bills = 0;
        for (const QString& user : RandomBillBook::kUsers.mid(0, 3)) {
            for (const qint64 account : {1, 2, 3}) {
                for (int m = 0; m < 36; ++m) {
                    // The middle of each month from January 2022 to December 2024. The 15th exists
                    // in every month, so addMonths never has to shorten the day.
                    const qint64 head = QDate(2022, 1, 15).addMonths(m).startOfDay().toSecsSinceEpoch();
                    const auto totals = kept(account, head, base(), user);
                    QVERIFY2(totals,
                             qPrintable(QStringLiteral("%1 %2 month %3").arg(user).arg(account).arg(m)));
                    QString why;
                    QVERIFY2(
                        sameTotals(*totals, freshTotals(account, head, base(), user), why),
                        qPrintable(QStringLiteral("%1 %2 month %3: ").arg(user).arg(account).arg(m) + why));
                    // A bill between two of the accounts is added once for each, so this sum
                    // counts bills as the accounts see them, not distinct bills.
                    bills += int(totals->bills);
                }
            }
        }
        // Most bills name an account: the months compared are not empty.
        QVERIFY2(bills > 400, qPrintable(QString::number(bills)));
    }

    /// Every column a list of an account reads marks its day when it changes.
    void aChangeOfWhatTheTotalsReadMarksTheMonth_data()
    {
        QTest::addColumn<QString>("set");
        // Each entry goes whole into the SET clause and also names its row. The time column is not
        // here; a bill moved in time is a row of the cases above.
        for (const char* set :
             {"assetid = 9", "fromid = 9", "targetid = 9", "money = 11", "type = 1", "status = 0",
              "extra = '{\"transfee\":2}'", "images = '[\"x.jpg\"]'", "userid = 'u2'", "bookid = 200"})
            QTest::newRow(set) << QString::fromLatin1(set);
    }

    void aChangeOfWhatTheTotalsReadMarksTheMonth()
    {
        QFETCH(QString, set);
        // The account stands in assetid on the first bill and in targetid on the second, so the
        // update meets it in both places.
        QVERIFY(BillDao().saveAll({spend(1, 5), transfer(2, 6, kCard, kAccount)}).ok());
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        // The month must be kept before the write; otherwise the check after it would pass without
        // the write having marked anything.
        QVERIFY(kept(kAccount, may(31), base()));
        QVERIFY(exec(QStringLiteral("UPDATE user_bill SET %1 WHERE id IN (1, 2)").arg(set)));
        QVERIFY(!kept(kAccount, may(31), base()));
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        checkEveryAccount({kAccount, kOther, kCard});
    }

    /// A change the totals do not read leaves them current.
    void theRemarkAloneMarksNothing()
    {
        QVERIFY(BillDao().saveAll({spend(1, 5)}).ok());
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        // The status is written here too, and the month still stays kept. Setting it to 0 marks
        // the month in the cases above, so it is the value that decides, not the mere writing of
        // the column.
        QVERIFY(exec(QStringLiteral("UPDATE user_bill SET remark = 'lunch', status = 2 WHERE id = 1")));
        QVERIFY(kept(kAccount, may(31), base()));
    }

    void anAccountsOwnCurrency()
    {
        // The account has to be there before the first count, because its kept amounts are held in
        // the currency it has at that time.
        addAccount(kAccount, QStringLiteral("USD"));
        // One spend carrying a USD value, one with no currency of its own, and a transfer coming
        // in with both a USD value and a fee.
        QVERIFY(BillDao()
                    .saveAll({inUsd(spend(1, 72.1), 10, 72.1), spend(2, 5),
                              inUsd(withExtra(transfer(3, 36, kOther, kAccount),
                                              [](BillExtra& e) { e.transfee = 1; }),
                                    5, 36)})
                    .ok());
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        // kOther has no row in user_asset and is compared in the base currency.
        checkEveryAccount({kAccount, kOther}, {{kAccount, QStringLiteral("USD")}});
        if (QTest::currentTestFailed())
            return;
        // Asked in another currency, or once the account's currency changed,
        // the month is read from its bills.
        QVERIFY(!kept(kAccount, may(31), base()));
        addAccount(kAccount, QStringLiteral("EUR"));
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        // The upkeep just run does not bring the totals back: the write touched the account and no
        // bill, so the rows still belong to the count in USD.
        QVERIFY(!kept(kAccount, may(31), QStringLiteral("EUR")));
    }

    void aZoneChangeWaitsForTheCountInTheNewZone()
    {
        // Near a month's edge: the bill is in June here and in May in UTC.
        const qint64 edge = localTime(2026, 6, 1, 3);
        // In the first zone May holds only the second bill, 6; in UTC it holds both, 5 + 6 = 11.
        // Totals kept across the change of zone would therefore be plainly wrong.
        QVERIFY(BillDao().saveAll({spend(1, 5, edge), spend(2, 6)}).ok());
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        QVERIFY(kept(kAccount, may(31), base()));
        {
            // The zone holds to the end of this block, so both the count and the fresh reading
            // inside it are made in UTC.
            ZoneGuard zone("UTC");
            QVERIFY(!kept(kAccount, may(31), base()));
            QVERIFY(BillDerivedUpkeep().runToEnd().ok());
            const auto inUtc = kept(kAccount, may(31), base());
            QVERIFY(inUtc);
            QString why;
            QVERIFY2(sameTotals(*inUtc, freshTotals(kAccount, may(31), base()), why), qPrintable(why));
        }
        // The rows now belong to the count in UTC. Going back to the first zone does not bring its
        // earlier totals back; that would take another run of the upkeep.
        QVERIFY(!kept(kAccount, may(31), base()));
    }

    void aBillWithoutABookLeavesItsMonthToTheBills()
    {
        QVERIFY(BillDao().saveAll({spend(1, 5), spend(2, 6)}).ok());
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        QVERIFY(exec(QStringLiteral("UPDATE user_bill SET bookid = NULL WHERE id = 2")));
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        // Still not kept after the upkeep: the totals are kept by book, and a bill without one has
        // no sum to go into. Leaving it out silently would make the month too small by 6.
        QVERIFY(!kept(kAccount, may(31), base()));
        // Only the month holding such a bill is given up; April stays kept.
        QVERIFY(kept(kAccount, localTime(2026, 4, 30), base()));
    }

    /// A file whose kept rows were counted by triggers that missed a moved
    /// bill gets its rows counted again at its next opening.
    void aFileOfEarlierTriggersIsCountedAgain()
    {
        QVERIFY(BillDao().saveAll({spend(1, 5), spend(2, 6), transfer(3, 7, kAccount, kOther)}).ok());
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        // Without this table and with the earlier trigger number in the meta table, the file looks
        // as one of the earlier form would. Both writes have to come before the second provider
        // opens it.
        QVERIFY(exec(QStringLiteral("DROP TABLE bill_stat_account")));
        QVERIFY(exec(QStringLiteral("UPDATE bill_derived_meta SET value = '2' WHERE key = 'triggers'")));

        DBProvider reopened(m_db->dataFolder(), m_db->documentsFolder());
        DBProvider::setInstance(&reopened);
        // The reopened provider is a local object, so the instance must point back to the
        // fixture's before it is destroyed. The guard is declared after it and so runs first, also
        // when a QVERIFY leaves the test early.
        const auto restore = qScopeGuard([this] { DBProvider::setInstance(&m_db->provider()); });
        QVERIFY(reopened.database().ok());
        QVERIFY(!kept(kAccount, may(31), base()));
        // The work waiting has to be a full build, since rows counted under the earlier triggers
        // give no sign of which days they missed.
        QCOMPARE(BillDerivedUpkeep::pending().value(), BillDerivedUpkeep::Work::Build);
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        checkEveryAccount({kAccount, kOther});
        if (QTest::currentTestFailed())
            return;
        // The new triggers mark a bill moved to another account.
        QVERIFY(exec(QStringLiteral("UPDATE user_bill SET assetid = 9 WHERE id = 1")));
        QVERIFY(!kept(kAccount, may(31), base()));
    }
};

ZV_TEST_MAIN(TestKeptAccountMonths)
#include "tst_kept_account_months.moc"
