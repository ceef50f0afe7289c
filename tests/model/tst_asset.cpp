/*
 * Checks how an asset is read from JSON, written back to JSON and to a database row, and how its
 * balances, credit limits, visibility, sort order and pay dates are worked out. Reading yields a
 * result that holds either a value or an error text, so the cases test ok() before they use the
 * value. Most calculations run on assets built by hand, through card() and plan() or field by
 * field. Pay dates depend on the current time, which each row fixes with its own clock.
 */
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "model/asset.h"
#include "model/json_utils.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/test_environment.h"
#include "support/test_json.h"
#include "support/test_main.h"

#include <cmath>
#include <limits>

using namespace zv;
using test::jsonObject;
using zv::test::localDateTime;

namespace {

// Builds a credit card of user u1. Debt is a negative money value, and leaving out shareid gives a
// card with a limit of its own.
Asset card(qint64 id, double money, double limit, std::optional<qint64> shareid = std::nullopt)
{
    Asset a(QStringLiteral("u1"));
    a.assetId = id;
    a.type = Asset::kTypeCredit;
    a.money = money;
    CreditInfo c;
    c.limit = limit;
    c.shareid = shareid;
    a.creditInfo = c;
    return a;
}

// Sets just the four fields that decide whether a plan counts in getInstallMoney() and with how
// much.
Installment plan(double money, double fee, std::optional<int> inCount, int status)
{
    Installment p;
    p.money = money;
    p.fee = fee;
    p.inCount = inCount;
    p.status = status;
    return p;
}

// Single quotes keep the text readable; jsonObject() has to turn them into double quotes. Loan and
// credit are nested JSON, but extra is a string that contains JSON, hence the triple backslashes:
// one level for C++ and one for the outer JSON. createtime is a text and lastpaytime a number, and
// both must be read as integers.
const char* kFullAsset =
    "{'id':1710000000000000011,'userid':'u1','name':'Visa','icon':'visa.png','color':'#ff0000','money':-250."
    "5,"
    "'incount':1,'type':2,'stype':21,'loan':null,"
    "'credit':{'statedate':5,'paydate2':'20d','limit':10000,'statein':1,'shareid':1710000000000000012},"
    "'createtime':'1700000000','status':0,'extra':'{\\\"initmoney\\\":100,\\\"bank\\\":\\\"ABC\\\"}',"
    "'sort':3,'lastpaytime':1700000500,'currency':'USD','remark':'main card',"
    "'installs':[{'status':1,'money':100,'fee':5,'incount':1}]}";

} // namespace

class TestAsset : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every function and every data row, so KV starts from a new folder and holds
    // nothing stored by an earlier run.
    void init() { KV::initAt(test::TestEnvironment::newFolder("asset")); }

    void readsEveryKey()
    {
        const auto a = Asset::fromJson(jsonObject(kFullAsset));
        QVERIFY2(a.ok(), qPrintable(a.error()));
        // The id is far above 2^53, so reading it through a double would round it and lose the
        // last digits.
        QCOMPARE(a->assetId, qint64(1710000000000000011));
        QCOMPARE(a->name, QStringLiteral("Visa"));
        QCOMPARE(a->money, -250.5);
        QCOMPARE(a->type, 2);
        QCOMPARE(a->stype, 21);
        QVERIFY(!a->loanInfo);
        QVERIFY(a->creditInfo);
        QCOMPARE(a->creditInfo->paydate2, std::optional<QString>("20d"));
        QCOMPARE(a->creditInfo->shareid, std::optional<qint64>(1710000000000000012));
        QCOMPARE(a->createtime, qint64(1700000000));
        QVERIFY(a->extra);
        QCOMPARE(a->extra->bank, std::optional<QString>("ABC"));
        QCOMPARE(a->lastPayTime, std::optional<qint64>(1700000500));
        QCOMPARE(a->installmentList->size(), 1);
        // The fee counts as well: 100 + 5.
        QCOMPARE(a->getInstallMoney(), 105.0);
        // Plans are read from the JSON but not written back, which rowRoundTrip() relies on too.
        QVERIFY(!a->toJson().contains("installs"));
    }

    // Each row lists words that the error text has to contain, so the wording may change as long
    // as the offending keys are named.
    void readFailures_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("inError");
        // Five keys are expected in one message, so reading must collect its errors and not stop
        // at the first.
        QTest::newRow("only an id") << "{'id':1}"
                                    << QStringList{"userid", "name", "icon", "money", "incount"};
        // A missing icon is an error, while an icon that is present but null is accepted, as
        // lenientDefaults() shows.
        QTest::newRow("no money and icon")
            << "{'id':1,'userid':'u','name':'a','incount':1,'type':1,'stype':12}"
            << QStringList{"icon", "money"};
        QTest::newRow("type as text")
            << "{'id':1,'userid':'u','name':'a','icon':null,'money':0,'incount':1,'type':'1','stype':12}"
            << QStringList{"type"};
        QTest::newRow("no type")
            << "{'id':1,'userid':'u','name':'a','icon':null,'money':0,'incount':1,'stype':12}"
            << QStringList{"type"};
        QTest::newRow("money as text")
            << "{'id':1,'userid':'u','name':'a','icon':null,'money':'5','incount':1,'type':1,'stype':12}"
            << QStringList{"money"};
        // Credit may arrive as a text that contains JSON. Text that cannot be parsed is an error,
        // unlike the text "null", which means no credit data.
        QTest::newRow("credit unreadable text")
            << "{'id':1,'userid':'u','name':'a','icon':null,'money':0,'incount':1,'type':2,'stype':12,"
               "'credit':'{oops'}"
            << QStringList{"credit"};
        QTest::newRow("installs not a list")
            << "{'id':1,'userid':'u','name':'a','icon':null,'money':0,'incount':1,'type':2,'stype':12,"
               "'installs':5}"
            << QStringList{"installs"};
        // The plan lacks its status. The error has to name both the list and the field inside it,
        // so that the faulty entry can be found.
        QTest::newRow("bad plan")
            << "{'id':1,'userid':'u','name':'a','icon':null,'money':0,'incount':1,'type':2,'stype':12,"
               "'installs':[{'money':1}]}"
            << QStringList{"installs", "status"};
    }

    void readFailures()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, inError);
        const auto a = Asset::fromJson(jsonObject(json));
        QVERIFY(!a.ok());
        for (const QString& word : inError)
            QVERIFY2(a.error().contains(word), qPrintable(a.error()));
    }

    // Shows what replaces a null or unreadable value: a null name becomes empty, a null incount 1,
    // and the createtime 'soon' 0. A null plan list becomes an empty list, not a missing one.
    void lenientDefaults()
    {
        const auto a = Asset::fromJson(jsonObject(
            "{'id':1,'userid':'u','name':null,'icon':null,'money':3,'incount':null,'type':1,'stype':12,"
            "'createtime':'soon','installs':null}"));
        QVERIFY2(a.ok(), qPrintable(a.error()));
        QCOMPARE(a->name, QString());
        QCOMPARE(a->incount, 1);
        QCOMPARE(a->createtime, qint64(0));
        // The JSON has no lastpaytime, which reads as -1, while an asset built in code has no
        // value at all. isHasPay() has to take both as not paid.
        QCOMPARE(a->lastPayTime, std::optional<qint64>(-1));
        QVERIFY(a->installmentList);
        QVERIFY(a->installmentList->isEmpty());
        QVERIFY(!Asset::isHasPay(31, a->lastPayTime, 2026, 5));
        QVERIFY(!Asset(QStringLiteral("u")).lastPayTime);
        QVERIFY(!Asset::fromJson(QJsonObject()).hasValue());
    }

    // The older integer key paydate is turned into text, 20 into "20" and null into "-1", but it
    // is used just when paydate2 is absent.
    void legacyPayDate_data()
    {
        QTest::addColumn<QString>("credit");
        QTest::addColumn<std::optional<QString>>("paydate2");
        QTest::newRow("integer paydate") << "{'statedate':5,'paydate':20}" << std::optional<QString>("20");
        QTest::newRow("null paydate") << "{'statedate':5,'paydate':null}" << std::optional<QString>("-1");
        QTest::newRow("paydate2 wins") << "{'paydate':20,'paydate2':'3d'}" << std::optional<QString>("3d");
        // The presence of the key decides, not its value: a null paydate2 hides the 20 and leaves
        // the pay day unset.
        QTest::newRow("null paydate2 wins") << "{'paydate':20,'paydate2':null}" << std::optional<QString>();
        QTest::newRow("neither") << "{'statedate':5}" << std::optional<QString>();
    }

    void legacyPayDate()
    {
        QFETCH(QString, credit);
        QFETCH(std::optional<QString>, paydate2);
        const auto c = CreditInfo::fromJson(jsonObject(credit));
        QVERIFY2(c.ok(), qPrintable(c.error()));
        QCOMPARE(c->paydate2, paydate2);
    }

    // A row holds the nested parts as JSON text, so a missing loan is stored as the text "null"
    // and must come back as no loan. Comparing both the JSON and the row catches a field that is
    // lost in either direction.
    void rowRoundTrip()
    {
        const auto a = Asset::fromJson(jsonObject(kFullAsset));
        QVERIFY(a.ok());
        const QVariantMap row = a->toDbJson();
        QCOMPARE(row.value("loan").toString(), QStringLiteral("null"));
        QVERIFY(row.value("credit").toString().contains("\"paydate2\":\"20d\""));
        const auto back = Asset::fromJson(json::rowToJson(row));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back->toJson(), a->toJson());
        QCOMPARE(back->toDbJson(), row);
        // The row carries no plans, so the list is unset after reading. The JSON comparison above
        // still holds because toJson() leaves plans out.
        QVERIFY(!back->installmentList);
    }

    // The text "null", an empty list and the text "[]" all mean that nothing is there, and none of
    // them is an error. On writing, the two forms differ: the row gets the text "null", the JSON a
    // real null.
    void nullCreditTextStaysNull()
    {
        const auto a = Asset::fromJson(jsonObject(
            "{'id':1,'userid':'u','name':'a','icon':null,'money':0,'incount':1,'type':1,'stype':12,"
            "'credit':'null','loan':[],'extra':'[]'}"));
        QVERIFY2(a.ok(), qPrintable(a.error()));
        QVERIFY(!a->creditInfo);
        QVERIFY(!a->loanInfo);
        QVERIFY(!a->extra);
        QCOMPARE(a->toDbJson().value("credit").toString(), QStringLiteral("null"));
        QVERIFY(a->toJson().value("credit").isNull());
    }

    // An unset currency stands for the base currency, but toJson() writes the actual code. After a
    // round trip the asset therefore holds "HKD" explicitly and no longer follows a change of the
    // base currency.
    void nullCurrencyIsWrittenAsBase()
    {
        UserApiConfigs::updateBaseCurrency(QStringLiteral("HKD"));
        Asset a(QStringLiteral("u"));
        QVERIFY(a.isBaseCurrency());
        QCOMPARE(a.toJson().value("currency").toString(), QStringLiteral("HKD"));
        const auto back = Asset::fromJson(a.toJson());
        QVERIFY(back.ok());
        QCOMPARE(back->currency, std::optional<QString>("HKD"));
        a.currency = QStringLiteral("USD");
        QVERIFY(!a.isBaseCurrency());
    }

    void nestedPartsWriteTheirKeys()
    {
        CreditInfo c;
        QVERIFY(!c.toJson().contains("shareid"));
        // A shareid of 0 is written, and only an unset one is left out. ftime below works
        // differently: there 0 is left out as well.
        c.shareid = 0;
        QCOMPARE(c.toJson().value("shareid").toInteger(), 0);
        AssetExtra e;
        QCOMPARE(e.toJson().keys(), QStringList{"initmoney"});
        e.ftime = 0;
        e.bank = QStringLiteral("ABC");
        // QJsonObject returns its keys sorted, so bank comes before initmoney. The outer
        // parentheses keep the macro from splitting its arguments at the comma inside the braces.
        QCOMPARE(e.toJson().keys(), (QStringList{"bank", "initmoney"}));
        e.ftime = 5;
        QCOMPARE(e.toJson().value("ftime").toInteger(), 5);
        // A loan with nothing set still writes all its six keys, in contrast to the optional keys
        // above.
        QCOMPARE(LoanInfo().toJson().size(), 6);
    }

    // Without a plan list the balance is the plain money value.
    void installmentsReduceTheBalance()
    {
        Asset a = card(1, -1000, 5000);
        QCOMPARE(a.getMoneyWithInstalment(), -1000.0);
        // A plan counts if its inCount is 1 and its status is not -1; an unset inCount does not
        // count. That leaves 100 + 10 and 0.1 + 0.2, together 110.3, and the balance falls from
        // -1000 to -1110.3. The status -3 does not exclude a plan.
        a.installmentList = QList<Installment>{plan(100, 10, 1, 1), plan(200, 0, 0, 1), plan(300, 0, 1, -1),
                                               plan(0.1, 0.2, 1, -3), plan(50, 0, std::nullopt, 1)};
        QCOMPARE(a.getInstallMoney(), 110.3);
        QCOMPARE(a.getMoneyWithInstalment(), -1110.3);
        // Exactly the rounded difference, not 0.19999999999999998 (which
        // QCOMPARE's fuzzy comparison would let through).
        a.money = 0.3;
        a.installmentList = QList<Installment>{plan(0.1, 0, 1, 1)};
        QVERIFY(a.getMoneyWithInstalment() == 0.2);
    }

    // The available amount is the limit plus the balance, for instance 1000 - 300.1 = 699.9. The
    // double has to come out rounded to the amount a user would expect.
    void available_data()
    {
        QTest::addColumn<Asset>("asset");
        QTest::addColumn<double>("available");
        QTest::newRow("own limit") << card(1, -300.1, 1000) << 699.9;
        // A shareid of 0 means not shared, so the card's own limit applies just as with no
        // shareid: 1000 - 300.
        QTest::newRow("shareid 0 is its own limit") << card(1, -300, 1000, 0) << 700.0;
        // The limit -1 is added like any other number: -1 - 300 = -301. An asset without credit
        // data is treated as if it had this limit, so 50 becomes 49 in the next row.
        QTest::newRow("no limit") << card(1, -300, -1) << -301.0;
        Asset plain(QStringLiteral("u"));
        plain.money = 50;
        QTest::newRow("no credit data") << plain << 49.0;
        Asset shared = card(2, -100, 500, 7);
        // Card 7 lends its limit of 3000, and the card's own 500 is ignored. The shared balance is
        // the sum of both debts, -100 and -400, so 3000 - 500 = 2500 remains. The owner is held by
        // pointer because an Asset contains a CreditInfo and could not be nested in it by value.
        shared.creditInfo->sharedOwner = std::make_shared<const Asset>(card(7, -400, 3000));
        shared.creditInfo->sharedBalance = -500;
        QTest::newRow("shares card 7") << shared << 2500.0;
        Asset ownerless = card(2, -100, 500, 7);
        Asset noLimitOwner(QStringLiteral("u"));
        // The owner has no credit data, so its limit counts as -1; with the card's own -100 that
        // makes -101.
        ownerless.creditInfo->sharedOwner = std::make_shared<const Asset>(noLimitOwner);
        QTest::newRow("owner without credit data") << ownerless << -101.0;
    }

    void available()
    {
        QFETCH(Asset, asset);
        QFETCH(double, available);
        QCOMPARE(asset.getAvailable(), available);
    }

    // Subtype 51 is a debt and reports just amounts below 0; subtype 52 is a loan and reports just
    // amounts above 0. The wrong sign and other subtypes give 0.
    void debtLoanMoney_data()
    {
        QTest::addColumn<int>("stype");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("expected");
        QTest::newRow("debt above 0") << 51 << 120.0 << 0.0;
        QTest::newRow("debt below 0") << 51 << -120.0 << -120.0;
        QTest::newRow("loan above 0") << 52 << 80.0 << 80.0;
        QTest::newRow("loan at 0") << 52 << 0.0 << 0.0;
        QTest::newRow("loan below 0") << 52 << -5.0 << 0.0;
        QTest::newRow("other") << 12 << -5.0 << 0.0;
    }

    void debtLoanMoney()
    {
        QFETCH(int, stype);
        QFETCH(double, money);
        QFETCH(double, expected);
        Asset a(QStringLiteral("u"));
        a.type = Asset::kTypeDebtLoan;
        a.stype = stype;
        a.money = money;
        QCOMPARE(a.getDebtLoanMoney(), expected);
        // NaN has to come through for debts and loans. A clamp written as std::max(0.0, money)
        // would turn it into 0 and hide a broken amount.
        a.money = std::numeric_limits<double>::quiet_NaN();
        if (stype == 51 || stype == 52)
            QVERIFY(std::isnan(a.getDebtLoanMoney()));
    }

    // Status 2 is hidden and 0 is shown. A finished investment (1) goes to shown, while debts and
    // loans (type 5) keep their status whatever it is in these rows.
    void toggleVisible_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("after");
        QTest::newRow("hidden card") << 2 << 2 << 0;
        QTest::newRow("shown cash") << 1 << 0 << 2;
        QTest::newRow("finished investment") << 4 << 1 << 0;
        QTest::newRow("finished debt") << 5 << 1 << 1;
        QTest::newRow("shown debt") << 5 << 0 << 0;
    }

    void toggleVisible()
    {
        QFETCH(int, type);
        QFETCH(int, status);
        QFETCH(int, after);
        Asset a(QStringLiteral("u"));
        a.type = type;
        a.status = status;
        a.toggleVisible();
        QCOMPARE(a.status, after);
    }

    void sortByType()
    {
        const auto make = [](qint64 id, int type, int sort, int stype, qint64 createtime) {
            Asset a(QStringLiteral("u"));
            a.assetId = id;
            a.type = type;
            a.sort = sort;
            a.stype = stype;
            a.createtime = createtime;
            return a;
        };
        // The expected order by type is 2, 1, 3, 4, 5, so credit cards lead. Within type 1 the
        // sort value comes first: id 6 has -1 and leads despite its stype 99. Then the lower stype
        // wins, 11 before 12, and for equal ones the earlier createtime, so id 5 (2) precedes id 4
        // (5).
        QList<Asset> list{make(1, 1, 0, 12, 0), make(2, 4, 0, 41, 0), make(3, 2, 0, 21, 0),
                          make(4, 1, 0, 11, 5), make(5, 1, 0, 11, 2), make(6, 1, -1, 99, 9),
                          make(7, 5, 0, 51, 0), make(8, 3, 0, 31, 0)};
        Asset::sortAssetByType(list);
        QList<qint64> ids;
        for (const Asset& a : list)
            ids << a.assetId;
        QCOMPARE(ids, (QList<qint64>{3, 6, 5, 4, 1, 8, 2, 7}));
    }

    // The two assets differ in user, amount and type but are equal through their id. qHash() has
    // to agree with ==, or a QSet or QHash would treat equal assets as different.
    void equalityByIdOnly()
    {
        Asset a = card(9, 1, 2);
        Asset b(QStringLiteral("other"));
        b.assetId = 9;
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        b.assetId = 10;
        QVERIFY(!(a == b));
    }

    // The rows are judged for May 2026. A payment counts if it falls in that month and year and no
    // later than the pay day, so the 10th and the 15th count for a pay day of 15 and the 16th does
    // not.
    void isHasPay_data()
    {
        QTest::addColumn<int>("payDay");
        QTest::addColumn<std::optional<qint64>>("lastPay");
        QTest::addColumn<bool>("paid");
        // Noon is well away from both midnights, so the day read back from the timestamp is the
        // one given here.
        const auto at = [](int y, int m, int d) {
            return std::optional<qint64>(localDateTime(y, m, d, 12).toSecsSinceEpoch());
        };
        QTest::newRow("paid before the day this month") << 15 << at(2026, 5, 10) << true;
        QTest::newRow("paid on the day") << 15 << at(2026, 5, 15) << true;
        QTest::newRow("paid after the day") << 15 << at(2026, 5, 16) << false;
        QTest::newRow("paid last month") << 15 << at(2026, 4, 10) << false;
        QTest::newRow("same month of last year") << 15 << at(2025, 5, 10) << false;
        // 0, unset and -1 all stand for no known payment and have to give the same answer.
        QTest::newRow("never") << 15 << std::optional<qint64>(0) << false;
        QTest::newRow("null") << 15 << std::optional<qint64>() << false;
        QTest::newRow("not read") << 15 << std::optional<qint64>(-1) << false;
    }

    void isHasPay()
    {
        QFETCH(int, payDay);
        QFETCH(std::optional<qint64>, lastPay);
        QFETCH(bool, paid);
        QCOMPARE(Asset::isHasPay(payDay, lastPay, 2026, 5), paid);
    }

    // A trailing "d" means a number of days after the statement day; without it the number is a
    // day of the month. The second argument of buildPayDate() is true for the fixed day, so 12
    // becomes "12" or "12d".
    void payDateTexts()
    {
        QVERIFY(CreditInfo::isLaterPayDate(QStringLiteral("20d")));
        QVERIFY(!CreditInfo::isLaterPayDate(QStringLiteral("20")));
        QVERIFY(!CreditInfo::isLaterPayDate(std::nullopt));
        QCOMPARE(CreditInfo::getPayDateInt(QStringLiteral("20d")), 20);
        QCOMPARE(CreditInfo::getPayDateInt(QStringLiteral("7")), 7);
        // Text without a number gives 0, and so do a lone "d" and an unset value; none of them is
        // reported as an error.
        QCOMPARE(CreditInfo::getPayDateInt(QStringLiteral("x")), 0);
        QCOMPARE(CreditInfo::getPayDateInt(QStringLiteral("d")), 0);
        QCOMPARE(CreditInfo::getPayDateInt(std::nullopt), 0);
        QCOMPARE(CreditInfo::buildPayDate(12, true), QStringLiteral("12"));
        QCOMPARE(CreditInfo::buildPayDate(12, false), QStringLiteral("12d"));
        // The expected text is put together from the same getters, so it holds in whatever
        // language is active. A day of the month is padded to two digits ("05"), a number of days
        // is shown as it is.
        QCOMPARE(CreditInfo::getPayDateDisplay(QStringLiteral("20d")),
                 S::account_pay_date_xdays_prefix() + "20" + S::account_pay_date_xdays_suffix());
        QCOMPARE(CreditInfo::getPayDateDisplay(QStringLiteral("5")),
                 S::account_pay_date_fix_prefix() + "05" + S::account_pay_date_fix_suffix());
    }

    // The result is the first pay date that is not before today, at midnight. A date that falls
    // today still counts, even at 23:00, so times of day in the now column must not push it on.
    void nextPayDate_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<std::optional<int>>("statedate");
        QTest::addColumn<std::optional<QString>>("paydate2");
        QTest::addColumn<QDateTime>("expected"); // invalid: none

        // The column type has to match exactly what is streamed into it, so plain numbers and
        // texts are wrapped in optionals first.
        const auto sd = [](int d) { return std::optional<int>(d); };
        const auto pd = [](const char* t) { return std::optional<QString>(QString::fromLatin1(t)); };
        // 5 January + 20 days is the 25th, which has passed by the 30th. The next statement on 5
        // February + 20 days gives 25 February.
        QTest::newRow("20d, day 5, 30 Jan 2024")
            << localDateTime(2024, 1, 30, 9) << sd(5) << pd("20d") << localDateTime(2024, 2, 25);
        QTest::newRow("20d, day 5, 25 Jan is today")
            << localDateTime(2024, 1, 25, 23) << sd(5) << pd("20d") << localDateTime(2024, 1, 25);
        QTest::newRow("20d into the new year")
            << localDateTime(2024, 12, 28) << sd(5) << pd("20d") << localDateTime(2025, 1, 25);
        QTest::newRow("15 on the 15th")
            << localDateTime(2024, 3, 15, 18) << sd(1) << pd("15") << localDateTime(2024, 3, 15);
        QTest::newRow("15 on the 16th")
            << localDateTime(2024, 3, 16) << sd(1) << pd("15") << localDateTime(2024, 4, 15);
        QTest::newRow("15 on 20 December")
            << localDateTime(2024, 12, 20) << sd(1) << pd("15") << localDateTime(2025, 1, 15);
        // A day the month does not have runs on into the next one: 31 April is 1 May. It is not
        // cut back to the 30th.
        QTest::newRow("31 in a 30-day month")
            << localDateTime(2026, 4, 10) << sd(1) << pd("31") << localDateTime(2026, 5, 1);
        QTest::newRow("31 on 31 March")
            << localDateTime(2026, 3, 31) << sd(1) << pd("31") << localDateTime(2026, 3, 31);
        QTest::newRow("29 in a leap February")
            << localDateTime(2024, 2, 10) << sd(1) << pd("29") << localDateTime(2024, 2, 29);
        // February 2024 has 29 days, so day 30 is one too many and lands on 1 March. In 2026 the
        // same happens to day 29, two rows below.
        QTest::newRow("30 in a leap February")
            << localDateTime(2024, 2, 10) << sd(1) << pd("30") << localDateTime(2024, 3, 1);
        QTest::newRow("29 in a common February")
            << localDateTime(2026, 2, 10) << sd(1) << pd("29") << localDateTime(2026, 3, 1);
        // The overflow is applied to the statement day before the days are added: 31 April becomes
        // 1 May, and 5 days later is 6 May.
        QTest::newRow("statement 31 in April, 5d")
            << localDateTime(2026, 4, 10) << sd(31) << pd("5d") << localDateTime(2026, 5, 6);
        // 30 February 2024 becomes 1 March, and 3 days later is 4 March.
        QTest::newRow("statement 30 in a leap February, 3d")
            << localDateTime(2024, 2, 29) << sd(30) << pd("3d") << localDateTime(2024, 3, 4);
        // Even a fixed day of the month needs a statement day; without one there is no pay date at
        // all.
        QTest::newRow("no statement day")
            << localDateTime(2024, 2, 10) << std::optional<int>() << pd("15") << QDateTime();
        QTest::newRow("no pay day") << localDateTime(2024, 2, 10) << sd(5) << std::optional<QString>()
                                    << QDateTime();
        QTest::newRow("empty pay day") << localDateTime(2024, 2, 10) << sd(5) << pd("") << QDateTime();
    }

    void nextPayDate()
    {
        QFETCH(QDateTime, now);
        QFETCH(std::optional<int>, statedate);
        QFETCH(std::optional<QString>, paydate2);
        QFETCH(QDateTime, expected);
        // getNextPayDate() takes no time argument, so the clock has to be set to the row's moment
        // before the call and stay alive during it.
        test::FakeClock clock(now.toMSecsSinceEpoch());
        CreditInfo c;
        c.statedate = statedate;
        c.paydate2 = paydate2;
        const auto next = c.getNextPayDate();
        // An invalid expected date stands for no result. The early return is needed because an
        // empty optional must not be dereferenced below.
        if (!expected.isValid()) {
            QVERIFY(!next);
            return;
        }
        QVERIFY(next);
        QCOMPARE(*next, expected);
    }
};

ZV_TEST_MAIN(TestAsset)
#include "tst_asset.moc"
