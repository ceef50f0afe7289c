/*
 * Checks the state behind the refund form without any widget: the values sent for a new or an
 * edited refund, the conversion that follows the amount, and what a reply does to balances, bills
 * and events. A state comes from forNew() or forEdit(), is changed through its setters and read
 * with values(); applyReply() then takes the bills of the reply, the source first and the refund
 * after it. init() supplies a temporary database, the user id and a record of the events.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/bill/refund/refund_submit_state.h"

#include <QJsonArray>
#include <QTest>
#include <memory>

using namespace zv;
using zv::test::TempDatabase;

namespace {

const QString kRefundUser = QStringLiteral("u20");

// Builds spending 500 and numbers its refunds from 600: {50, 30.5} becomes 600 with 50 and 601
// with 30.5. Without refunds, extra stays unset.
Bill refundSource(double money, const QList<double>& refunds)
{
    Bill b;
    b.id = 500;
    b.userid = kRefundUser;
    b.type = Bill::kSpend;
    b.money = money;
    // Later than the 1'700'000'000 that some tests pass as the current time, which lets them check
    // that a refund never starts before its source.
    b.time = 1'760'000'000;
    if (!refunds.isEmpty()) {
        b.extra = BillExtra();
        BillIdAmounts rfds;
        qint64 id = 600;
        for (double r : refunds)
            rfds.append({id++, r});
        b.extra->rfds = rfds;
    }
    return b;
}

// A refund of bill 500, dated 100 seconds after it. The balance rows pass -1 as assetId for "no
// account".
Bill storedRefund(qint64 id, double money, qint64 assetId)
{
    Bill b;
    b.id = id;
    b.userid = kRefundUser;
    b.type = Bill::kRefund;
    b.money = money;
    b.time = 1'760'000'100;
    b.assetid = assetId;
    b.extra = BillExtra();
    b.extra->refundsid = 500;
    return b;
}

// The currency is left out unless a test is about conversion.
Asset refundAccount(qint64 id, double money, const std::optional<QString>& currency = std::nullopt)
{
    Asset a(kRefundUser);
    a.assetId = id;
    a.name = QStringLiteral("acc%1").arg(id);
    a.icon = QString();
    a.money = money;
    a.currency = currency;
    return a;
}

} // namespace

class TestRefundSubmitState : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;
    QStringList m_events;

    // A missing account or a failed read gives NaN, which matches no expected balance, whereas 0
    // could pass for a real one.
    static double balance(qint64 id)
    {
        const DbResult<std::optional<Asset>> a = AssetDao().findById(id);
        return a.ok() && a.value() ? a.value()->money : qQNaN();
    }

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<TempDatabase>(QStringLiteral("refundstate"));
        // The hooks are global. Resetting after the next line would remove the user id again.
        CoreHooks::reset();
        CoreHooks::userId = [] { return kRefundUser; };
        // The bus is shared by all tests. A listener left over from an earlier one would write
        // each event to m_events a second time.
        EventBus::eventBus().clear();
        m_events.clear();
        for (const QString& name : {QStringLiteral("asset.detail_change_single"), QStringLiteral("asset.refresh_local"),
                                   QStringLiteral("bill.add"), QStringLiteral("bill.edit"),
                                   QStringLiteral("bill.main_refresh_local")}) {
            EventBus::eventBus().addListener(name, [this, name](const QVariant& v) {
                // Accounts and bills are noted with their id, as in "bill.add:601", and other
                // events by name alone.
                if (v.canConvert<Asset>())
                    m_events << name + QStringLiteral(":%1").arg(v.value<Asset>().assetId);
                else if (v.canConvert<Bill>())
                    m_events << name + QStringLiteral(":%1").arg(v.value<Bill>().id);
                else
                    m_events << name;
            });
        }
    }
    void cleanup()
    {
        // The listeners capture this object and are removed before the database goes, so nothing
        // is recorded between tests.
        EventBus::eventBus().clear();
        CoreHooks::reset();
        m_db.reset();
    }

    // With nothing typed, the amount is the money less the sum of the refunds, and never below
    // zero: 200 - (50 + 30.5) = 119.5, while 250 refunded on 200 gives 0 and not -50.
    void emptyAmountRefundsTheRest_data()
    {
        QTest::addColumn<double>("money");
        QTest::addColumn<QList<double>>("refunds");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("sent");
        QTest::newRow("refunds of 50 on 200") << 200.0 << QList<double>{50} << "" << 150.0;
        QTest::newRow("two refunds") << 200.0 << QList<double>{50, 30.5} << "" << 119.5;
        QTest::newRow("fully refunded") << 200.0 << QList<double>{150, 50} << "" << 0.0;
        QTest::newRow("over-refunded") << 200.0 << QList<double>{250} << "" << 0.0;
        // Typed text is trimmed and goes before the rest of 150.
        QTest::newRow("typed amount wins") << 200.0 << QList<double>{50} << " 12.5 " << 12.5;
    }
    void emptyAmountRefundsTheRest()
    {
        QFETCH(double, money);
        QFETCH(QList<double>, refunds);
        QFETCH(QString, typed);
        QFETCH(double, sent);
        RefundSubmitState state = RefundSubmitState::forNew(refundSource(money, refunds), 1'700'000'000);
        state.setAmountText(typed);
        // No images were given, so "images" is null. The other optional keys checked below are
        // left out instead of being sent empty.
        const QJsonObject values = state.values(std::nullopt);
        QCOMPARE(values.value("money").toDouble(), sent);
        QVERIFY(!values.contains("assetid"));
        QVERIFY(!values.contains("billid"));
        QVERIFY(!values.contains("remark"));
        QVERIFY(!values.contains("currency"));
        QVERIFY(values.value("images").isNull());
        // The source's time is later than now: the refund starts there.
        QCOMPARE(values.value("time").toInteger(), 1'760'000'000);
    }

    void valuesOfAnEditedRefund()
    {
        Bill refund = storedRefund(601, 40, 7);
        refund.remark = QStringLiteral("partial");
        RefundSubmitState state = RefundSubmitState::forEdit(refund, refundSource(200, {40}));
        QCOMPARE(state.amountText(), QStringLiteral("40.00"));
        state.setRemark(QStringLiteral("  back in cash  "));
        // This id is above 2^53, so passing through a double would change its last digits. The
        // exact comparison below shows that it stays an integer.
        state.setAccount(refundAccount(1234567890123456789LL, 0));
        const QJsonObject values = state.values(QStringList{"k1", "k2"});
        QCOMPARE(values.value("money").toDouble(), 40.0);
        QCOMPARE(values.value("remark").toString(), QStringLiteral("back in cash"));
        QCOMPARE(values.value("billid").toInteger(), 601);
        QCOMPARE(values.value("assetid").toInteger(), 1234567890123456789LL);
        QCOMPARE(values.value("images").toArray().size(), 2);
        // An edited refund keeps its own time, 100 seconds after the source's.
        QCOMPARE(values.value("time").toInteger(), 1'760'000'100);
    }

    void conversionFollowsTheEntry()
    {
        RefundSubmitState state = RefundSubmitState::forNew(refundSource(200, {}), 1'700'000'000);
        state.setAccount(refundAccount(3, 0, QStringLiteral("USD")));
        // An account in another currency does not pass the check until a conversion has been set.
        QVERIFY(!state.checkCurrency());
        CurrencyValues values = state.conversionStart();
        values.srcValue = 100;
        values.targetValue = 14;
        values.baseValue = 100;
        values.baseSymbol = QStringLiteral("CNY");
        // Setting a conversion also writes its source value into the amount field, as "100.00".
        state.setConversion(values);
        QVERIFY(state.checkCurrency());
        QCOMPARE(state.amountText(), QStringLiteral("100.00"));

        // A new amount keeps the confirmed rate: 50 is half of 100, so the target falls from 14 to
        // 7 and the base value from 100 to 50.
        state.setAmountText(QStringLiteral("50"));
        const QJsonObject currency = state.values(std::nullopt).value("currency").toObject();
        QCOMPARE(currency.value("sv").toDouble(), 50.0);
        QCOMPARE(currency.value("tv").toDouble(), 7.0);
        QCOMPARE(currency.value("bv").toDouble(), 50.0);

        // Another account asks again.
        state.setAccount(refundAccount(4, 0, QStringLiteral("EUR")));
        // The old conversion belonged to USD. It is dropped with the account, so no outdated
        // figures can be sent for EUR.
        QVERIFY(!state.conversion());
        QVERIFY(!state.checkCurrency());
        QVERIFY(!state.values(std::nullopt).contains("currency"));
    }

    // A save first takes the old refund off its old account, then adds the new amount to the new
    // one. Changing 40 to 60 on A gives 100 - 40 + 60 = 120; moving 40 from A to B gives 60 and
    // 140.
    void balanceStepOfSavedRefunds_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<qint64>("oldAccount");
        QTest::addColumn<qint64>("newAccount"); // -1: none
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("balanceA");   // A: account 1, starts at 100
        QTest::addColumn<double>("balanceB");   // B: account 2, starts at 100
        QTest::addColumn<QStringList>("events");
        // Each changed account is announced by itself, followed by a single refresh.
        const QStringList singleA{"asset.detail_change_single:1", "asset.refresh_local"};
        QTest::newRow("new refund into A") << false << -1LL << 1LL << 30.0 << 130.0 << 100.0 << singleA;
        // No account is touched, so no asset event is sent.
        QTest::newRow("new refund without account") << false << -1LL << -1LL << 30.0 << 100.0 << 100.0 << QStringList{};
        QTest::newRow("40 on A edited to 60 on A") << true << 1LL << 1LL << 60.0 << 120.0 << 100.0 << singleA;
        // Both accounts change. The new one is announced before the old one, and the refresh still
        // comes once.
        QTest::newRow("40 on A moved to B") << true << 1LL << 2LL << 40.0 << 60.0 << 140.0
                                            << QStringList{"asset.detail_change_single:2",
                                                           "asset.detail_change_single:1", "asset.refresh_local"};
        QTest::newRow("40 on A, now no account") << true << 1LL << -1LL << 40.0 << 60.0 << 100.0 << singleA;
    }
    void balanceStepOfSavedRefunds()
    {
        QFETCH(bool, edit);
        QFETCH(qint64, oldAccount);
        QFETCH(qint64, newAccount);
        QFETCH(double, amount);
        QFETCH(double, balanceA);
        QFETCH(double, balanceB);
        QFETCH(QStringList, events);
        QVERIFY(AssetDao().insertOrReplace(refundAccount(1, 100)).ok());
        QVERIFY(AssetDao().insertOrReplace(refundAccount(2, 100)).ok());
        const Bill old = storedRefund(601, 40, oldAccount);
        RefundSubmitState state = edit ? RefundSubmitState::forEdit(old, refundSource(200, {40}))
                                       : RefundSubmitState::forNew(refundSource(200, {}), 0);
        // A copy the page read earlier: the stored balance counts.
        if (newAccount > 0)
            state.setAccount(refundAccount(newAccount, -999));
        state.setAmountText(QString::number(amount));
        Bill updatedSource = refundSource(200, {amount});
        Bill saved = storedRefund(601, amount, newAccount);
        // The order matters: the updated source comes first, the saved refund second.
        QVERIFY(state.applyReply({updatedSource, saved}).ok());
        QCOMPARE(balance(1), balanceA);
        QCOMPARE(balance(2), balanceB);
        // Asset events come before the bill's own event, and the refresh of the main list is last,
        // when balances and bills are already stored.
        const QStringList expected =
            events + QStringList{edit ? "bill.edit:601" : "bill.add:601", "bill.main_refresh_local"};
        QCOMPARE(m_events, expected);
        QCOMPARE(BillDao().findById(601).value()->money, amount);
    }

    // The reply holds only the source, so there is no refund to announce as added, but the main
    // list is still refreshed.
    void aReplyWithOneBillAnnouncesNoRefund()
    {
        RefundSubmitState state = RefundSubmitState::forNew(refundSource(200, {}), 0);
        QVERIFY(state.applyReply({refundSource(200, {})}).ok());
        QCOMPARE(m_events, QStringList{"bill.main_refresh_local"});
    }
};

ZV_TEST_MAIN(TestRefundSubmitState)
#include "tst_refund_submit_state.moc"
