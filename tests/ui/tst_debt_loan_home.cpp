/*
 * Checks the debt and loan list from its state object up to the header, progress ring and rows
 * that draw it. The state reads local rows, decides from their presence and a saved time stamp
 * whether to ask the server, and lets the reply replace the stored list. Tests control this
 * through the fixture: its clock sets the age of the stamp, and its server holds the lists, delays
 * replies and records calls. Showing local rows, showing a reply and reacting to an event each
 * raise the state's update count, which the tests use to tell how often the list was shown. Header
 * and row tests skip the server and feed assets in directly.
 */
#include "core/event_bus.h"
#include "core/format_money.h"
#include "core/kv.h"
#include "core/shared_functions.h"
#include "db/asset_dao.h"
#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "support/debt_loan_screen_fixture.h"
#include "support/page_host.h"
#include "support/test_main.h"
#include "ui/asset/debtloan/home/debt_loan_header_widget.h"
#include "ui/asset/debtloan/home/debt_loan_home_state.h"
#include "ui/asset/debtloan/home/debt_loan_item_widget.h"
#include "ui/asset/debtloan/home/debt_loan_progress_ring.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/namedpages/named_pages.h"

#include <QLabel>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kHomeUser = QStringLiteral("42");
// In milliseconds and 64 bits wide, so products of it fit the qint64 column in the test data,
// where the type has to match exactly.
constexpr qint64 kMinute = 60LL * 1000;

/// A debt (51) or loan (52) with its principal and what is still open.
Asset debtLoan(qint64 id, int stype, double principal, double money, int status = 0, int incount = 1,
               const QString& user = kHomeUser)
{
    Asset a(user);
    a.assetId = id;
    a.name = QStringLiteral("Person %1").arg(id);
    a.icon = QString();
    a.type = Asset::kTypeDebtLoan;
    a.stype = stype;
    a.money = money;
    a.status = status;
    a.incount = incount;
    // Each id gets its own creation time, and a higher id is newer, which makes an unwanted sort
    // by time visible.
    a.createtime = 1700000000 + id;
    LoanInfo loan;
    loan.money = principal;
    // Keeps the day between 01 and 28 for ids from zero up. Id 3 gives 3 % 28 + 1 = 4, so the text
    // is 2025-01-04.
    loan.startdate = QStringLiteral("2025-01-%1").arg(id % 28 + 1, 2, 10, QLatin1Char('0'));
    a.loanInfo = loan;
    return a;
}

// A failing QVERIFY returns only from this helper: the test is marked as failed, but its function
// runs on.
void storeAll(const QList<Asset>& assets)
{
    for (const Asset& a : assets)
        QVERIFY(AssetDao().insertOrReplace(a).ok());
}

// Keeps the order of the list, so comparing the ids also checks the sorting.
QList<qint64> idsOf(const QList<Asset>& assets)
{
    QList<qint64> ids;
    for (const Asset& a : assets)
        ids << a.assetId;
    return ids;
}

// Asks the table and not the state, which shows what was saved apart from what is displayed. Only
// rows of the test user count.
QList<qint64> localIds(bool isDebt, bool finished)
{
    return idsOf(AssetDao().listDebtLoan(kHomeUser, isDebt, finished).value());
}

} // namespace

// Lets header_data() use a list of assets as a column. The macro specialises a global template, so
// it stands outside the namespaces.
Q_DECLARE_METATYPE(QList<zv::Asset>)

class TestDebtLoanHome : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DebtLoanScreenFixture> m_fx;

    // Writes a stamp that is the given time old by the fixture's clock, so a test gets an age of
    // hours without waiting.
    void stampAgo(const QString& key, qint64 ms) { KV::saveUserInt(key, m_fx->clock.nowMs() - ms); }

    // Runs one refresh to its end, either as a pull by the user or as the automatic one. The named
    // lambda outlives the coroutine that uses its captures, and the flag proves that the body was
    // run to its last line.
    static void refreshAndWait(DebtLoanHomeState& state, bool byUser)
    {
        bool done = false;
        auto run = [&]() -> QCoro::Task<void> {
            if (byUser)
                co_await state.refreshByUser();
            else
                co_await state.autoRefresh();
            done = true;
        };
        QCoro::waitFor(run());
        QVERIFY(done);
    }

private Q_SLOTS:
    // Each test starts with a new fixture, so stamps, rows and recorded calls are set up by the
    // test that needs them.
    void init()
    {
        m_fx = std::make_unique<DebtLoanScreenFixture>(kHomeUser, QStringLiteral("debt_home"));
        QVERIFY(m_fx->ready());
    }
    void cleanup() { m_fx.reset(); }

    void titlesAndKeys_data()
    {
        QTest::addColumn<int>("stype");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("key");

        // The key holds both kind and status, so each of the four lists ages on its own:
        // refreshing open debts does not make finished debts look fresh.
        QTest::newRow("open debts") << 51 << 0 << S::title_debt_list() << "last_refresh_debtloan_home_51_0";
        QTest::newRow("open loans") << 52 << 0 << S::title_loan_list() << "last_refresh_debtloan_home_52_0";
        QTest::newRow("finished debts")
            << 51 << 1 << S::title_debtloan_finished() << "last_refresh_debtloan_home_51_1";
        QTest::newRow("finished loans")
            << 52 << 1 << S::title_debtloan_finished() << "last_refresh_debtloan_home_52_1";
    }
    void titlesAndKeys()
    {
        QFETCH(int, stype);
        QFETCH(int, status);
        DebtLoanHomeState state(stype, status);
        QTEST(state.title(), "title");
        QTEST(state.presenter().refreshTimeKey(), "key");
        QCOMPARE(state.isDebt(), stype == 51);
        QCOMPARE(state.isFinishedList(), status == 1);
    }

    // An automatic refresh asks the server when there are no local rows, no stamp, or a stamp
    // older than two hours. The rows around the limit are 119 minutes, which is still fresh, and
    // 120 minutes plus one second, which is not. A pull asks in spite of a fresh stamp.
    void whenTheServerIsAsked_data()
    {
        QTest::addColumn<bool>("localRows");
        QTest::addColumn<qint64>("stampAge"); // -1: no stamp
        QTest::addColumn<bool>("byUser");
        QTest::addColumn<bool>("asked");

        QTest::newRow("empty local list, fresh stamp") << false << 1 * kMinute << false << true;
        QTest::newRow("local rows, fresh stamp") << true << 1 * kMinute << false << false;
        QTest::newRow("local rows, 1 h 59 min") << true << 119 * kMinute << false << false;
        QTest::newRow("local rows, 2 h 1 s") << true << 120 * kMinute + 1000 << false << true;
        QTest::newRow("local rows, no stamp") << true << qint64(-1) << false << true;
        QTest::newRow("a pull, fresh stamp") << true << 1 * kMinute << true << true;
    }
    // The local row has id 1 and the server's row has id 2, so the ids on display tell where the
    // list came from.
    void whenTheServerIsAsked()
    {
        QFETCH(bool, localRows);
        QFETCH(qint64, stampAge);
        QFETCH(bool, byUser);
        QFETCH(bool, asked);
        if (localRows)
            storeAll({debtLoan(1, 51, -100, -100)});
        DebtLoanHomeState state(51, 0);
        // A negative age stands for a stamp that was never written, which is a different case from
        // an old one.
        if (stampAge >= 0)
            stampAgo(state.presenter().refreshTimeKey(), stampAge);
        m_fx->server.addAssets(kHomeUser, {debtLoan(2, 51, -50, -50).toJson()});
        refreshAndWait(state, byUser);
        QCOMPARE(m_fx->server.listCalls().size(), asked ? 1 : 0);
        QCOMPARE(state.isForced(), byUser);
        if (!asked) {
            QCOMPARE(idsOf(state.assetStat().assetList()), QList<qint64>{1});
            // One update only: the local rows were shown and nothing came to replace them.
            QCOMPARE(state.updateCount(), 1);
            return;
        }
        const DebtLoanService::ListCall& call = m_fx->server.listCalls().at(0);
        QCOMPARE(call.uid, kHomeUser);
        QCOMPARE(call.stype, 51);
        QCOMPARE(call.status, 0);
        // The server's list replaces the local rows and is shown.
        QCOMPARE(idsOf(state.assetStat().assetList()), QList<qint64>{2});
        QCOMPARE(localIds(true, false), QList<qint64>{2});
        // A successful reply has to renew the stamp, or each later automatic refresh would ask
        // again.
        QVERIFY(
            !isExpired(state.presenter().refreshTimeKey(), DebtLoanHomePresenterImpl::kRefreshIntervalMs));
        // A pull shows only the server's list; otherwise the local one came first.
        QCOMPARE(state.updateCount(), byUser ? 1 : 2);
    }

    // Four stored rows differ from one another in kind, status or user. The request is for open
    // debts only, so 5 takes the place of 1. Row 2 stays even though the server also has a
    // finished debt, because that list was not asked for.
    void serverListReplacesOnlyItsKindAndStatus()
    {
        storeAll({debtLoan(1, 51, -100, -100), debtLoan(2, 51, -100, -100, 1), debtLoan(3, 52, 100, 100),
                  debtLoan(4, 51, -100, -100, 0, 1, QStringLiteral("7"))});
        m_fx->server.addAssets(kHomeUser,
                               {debtLoan(5, 51, -10, -10).toJson(), debtLoan(6, 51, -10, -10, 1).toJson()});
        DebtLoanHomeState state(51, 0);
        refreshAndWait(state, true);
        QCOMPARE(localIds(true, false), QList<qint64>{5});
        QCOMPARE(localIds(true, true), QList<qint64>{2});
        QCOMPARE(localIds(false, false), QList<qint64>{3});
        QCOMPARE(idsOf(AssetDao().listDebtLoan(QStringLiteral("7"), true, false).value()), QList<qint64>{4});
    }

    // An empty reply is a valid answer and clears the stored list, in contrast to a failed
    // request, which leaves it alone.
    void emptyServerListEmptiesTheLocalOne()
    {
        storeAll({debtLoan(1, 52, 100, 100)});
        DebtLoanHomeState state(52, 0);
        refreshAndWait(state, true);
        QVERIFY(state.assetStat().assetList().isEmpty());
        QVERIFY(localIds(false, false).isEmpty());
    }

    // With no stamp the automatic refresh does ask, and the error then changes nothing: the local
    // row is still shown and stored.
    void serverFailureKeepsTheLocalList()
    {
        storeAll({debtLoan(1, 51, -100, -100)});
        m_fx->server.failWith(1003);
        DebtLoanHomeState state(51, 0);
        refreshAndWait(state, false);
        QCOMPARE(m_fx->server.listCalls().size(), 1);
        QCOMPARE(idsOf(state.assetStat().assetList()), QList<qint64>{1});
        QCOMPARE(localIds(true, false), QList<qint64>{1});
        // No stamp is left behind after an error, so the next automatic refresh tries the server
        // again instead of waiting two hours.
        QVERIFY(!KV::containsKey(KV::userKey(state.presenter().refreshTimeKey())));
    }

    // Without a signed-in user both kinds of refresh end at the local table, even a pull, which
    // otherwise asks every time.
    void signedOutReadsOnlyTheTable()
    {
        m_fx->env.signOut();
        storeAll({debtLoan(1, 51, -100, -100, 0, 1, QString())});
        DebtLoanHomeState state(51, 0);
        refreshAndWait(state, false);
        QCOMPARE(idsOf(state.assetStat().assetList()), QList<qint64>{1});
        refreshAndWait(state, true);
        QCOMPARE(idsOf(state.assetStat().assetList()), QList<qint64>{1});
        // Gives a request that was started by mistake time to reach the server before the call
        // list is checked.
        QTest::qWait(20);
        QVERIFY(m_fx->server.listCalls().isEmpty());
    }

    // Two pulls overlap, and the first is answered last. Its reply must be ignored by both the
    // display and the table.
    void olderReplyNeverReplacesANewerOne()
    {
        m_fx->server.addAssets(kHomeUser, {debtLoan(1, 51, -100, -100).toJson()});
        // The delays are used up in the order of the calls: the first pull waits 300, the second
        // gets its answer at once.
        m_fx->server.delayListNext({300, 0});
        DebtLoanHomeState state(51, 0);
        // Started without waiting, since the second pull has to begin while this one is still
        // open.
        startTask(state.refreshByUser());
        // The first call must have arrived before the next pull starts, otherwise the two could
        // swap their delays.
        QTRY_COMPARE(m_fx->server.listCalls().size(), 1);
        // The server's list changes before the second pull.
        m_fx->server.addAssets(kHomeUser, {debtLoan(2, 51, -100, -100).toJson()});
        refreshAndWait(state, true);
        QCOMPARE(idsOf(state.assetStat().assetList()), (QList<qint64>{1, 2}));
        // Remembered because the ids alone might not reveal a late reply; showing the list once
        // more would raise the count.
        const int shown = state.updateCount();
        // Longer than the delay of 300, so the older reply has come in by the time of the checks.
        QTest::qWait(450);
        QCOMPARE(state.updateCount(), shown);
        QCOMPARE(idsOf(state.assetStat().assetList()), (QList<qint64>{1, 2}));
        QCOMPARE(localIds(true, false).size(), 2);
    }

    // The state goes away while its request is under way. The reply then finds no owner, and its
    // row must not reach the table either.
    void replyAfterTheStateWentIsDropped()
    {
        m_fx->server.addAssets(kHomeUser, {debtLoan(1, 51, -100, -100).toJson()});
        m_fx->server.delayListNext({100});
        auto state = std::make_unique<DebtLoanHomeState>(51, 0);
        startTask(state->refreshByUser());
        QTRY_COMPARE(m_fx->server.listCalls().size(), 1);
        state.reset();
        // Outlasts the delay of 100, so the empty table means a dropped reply and not one still to
        // come.
        QTest::qWait(250);
        QVERIFY(localIds(true, false).isEmpty());
    }

    // The list under test shows loans, kind 52. Events that carry an asset count when it is of the
    // debt and loan type; the local refresh carries a bare kind, which has to match the list. A
    // missing value is ignored in both forms.
    void events_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("refreshes");

        const QVariant debt = QVariant::fromValue(debtLoan(9, 52, 10, 10));
        // Its type is left at the default, which makes it an asset the list has no interest in.
        Asset cash(kHomeUser);
        cash.assetId = 8;
        const QVariant other = QVariant::fromValue(cash);
        QTest::newRow("submit of a debt") << "asset.submit" << debt << true;
        QTest::newRow("submit of cash") << "asset.submit" << other << false;
        QTest::newRow("submit without value") << "asset.submit" << QVariant() << false;
        QTest::newRow("delete of a debt") << "asset.delete" << debt << true;
        QTest::newRow("delete of cash") << "asset.delete" << other << false;
        QTest::newRow("detail change of a debt") << "asset.detail_change_single" << debt << true;
        QTest::newRow("detail change of cash") << "asset.detail_change_single" << other << false;
        QTest::newRow("local refresh of loans") << "asset.refresh_debt_local" << QVariant(52) << true;
        QTest::newRow("local refresh of debts") << "asset.refresh_debt_local" << QVariant(51) << false;
        QTest::newRow("local refresh without kind") << "asset.refresh_debt_local" << QVariant() << false;
    }
    void events()
    {
        QFETCH(QString, event);
        QFETCH(QVariant, value);
        QFETCH(bool, refreshes);
        storeAll({debtLoan(1, 52, 100, 100)});
        DebtLoanHomeState state(52, 0);
        // Together with the stored row, the fresh stamp keeps the reload local. Without either of
        // them the server would be asked and the last check would fail.
        stampAgo(state.presenter().refreshTimeKey(), kMinute);
        EventBus::eventBus().sendEvent(event, value);
        QTest::qWait(10);
        // Zero for the ignored events also shows that building the state loads nothing by itself.
        QCOMPARE(state.updateCount(), refreshes ? 1 : 0);
        QVERIFY(!state.isForced());
        QVERIFY(m_fx->server.listCalls().isEmpty());
    }

    // There are no local rows and no stamp here, so a listener that was still active would ask the
    // server. That makes the empty call list a real sign that the state stopped listening.
    void eventsStopWithTheState()
    {
        auto state = std::make_unique<DebtLoanHomeState>(52, 0);
        state.reset();
        EventBus::eventBus().sendEvent(QStringLiteral("asset.refresh_debt_local"), 52);
        QTest::qWait(10);
        QVERIFY(m_fx->server.listCalls().isEmpty());
    }

    // The list is handed over directly with mixed states, and the row with status 0 is filtered
    // out on the way in.
    void finishedListRowsOnlyFinished()
    {
        DebtLoanHomeState state(51, 1);
        state.updateList({debtLoan(1, 51, -10, -10, 1), debtLoan(2, 51, -10, -10, 0)});
        QCOMPARE(idsOf(state.assetStat().assetList()), QList<qint64>{1});
    }

    // The ids 3, 1, 2 follow neither id nor creation time, upwards or downwards, so any sorting
    // would break the comparison.
    void listKeepsTheServerOrder()
    {
        DebtLoanHomeState state(51, 0);
        state.updateList({debtLoan(3, 51, -10, -10), debtLoan(1, 51, -10, -10), debtLoan(2, 51, -10, -10)});
        QCOMPARE(idsOf(state.assetStat().assetList()), (QList<qint64>{3, 1, 2}));
    }

    // The ring shows the settled share, (total - left) / total: for 400 and 300 that is 100 / 400,
    // or 25.00%. More left than the total and a total of zero both give 0.00%.
    void header_data()
    {
        QTest::addColumn<int>("stype");
        QTest::addColumn<QList<Asset>>("assets");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("ring");

        QTest::newRow("T 400, L 300")
            << 52 << QList<Asset>{debtLoan(1, 52, 400, 300)} << 300.0 << 400.0 << "25.00%";
        QTest::newRow("T 1000, L 250 debt")
            << 51 << QList<Asset>{debtLoan(1, 51, -1000, -250)} << 250.0 << 1000.0 << "75.00%";
        QTest::newRow("L above T") << 52 << QList<Asset>{debtLoan(1, 52, 300, 400)} << 400.0 << 300.0
                                   << "0.00%";
        QTest::newRow("no total") << 51 << QList<Asset>{debtLoan(1, 51, 0, 0)} << 0.0 << 0.0 << "0.00%";
        // The first debt has a positive balance of 20 and counts as 0 left, not as -20. Its
        // principal still belongs to the total, so 250 of 1000 is open.
        QTest::newRow("overpaid debt adds no left")
            << 51 << QList<Asset>{debtLoan(1, 51, -500, 20), debtLoan(2, 51, -500, -250)} << 250.0 << 1000.0
            << "75.00%";
        // A count flag of 0 takes the first debt out of both sums. Only the second remains: 100
        // left of 400 makes 75.00%.
        QTest::newRow("uncounted debt adds nothing")
            << 51 << QList<Asset>{debtLoan(1, 51, -500, -500, 0, 0), debtLoan(2, 51, -400, -100)} << 100.0
            << 400.0 << "75.00%";
        QTest::newRow("fully settled")
            << 52 << QList<Asset>{debtLoan(1, 52, 80, 0)} << 0.0 << 80.0 << "100.00%";
    }
    // Checks the sums first and then the labels made from them. Debts are stored as negative
    // amounts, but both figures come out positive.
    void header()
    {
        QFETCH(int, stype);
        QFETCH(QList<Asset>, assets);
        QFETCH(double, left);
        QFETCH(double, total);
        QFETCH(QString, ring);
        DebtLoanHomeState state(stype, 0);
        state.updateList(assets);
        QCOMPARE(DebtLoanHeaderWidget::leftValue(stype, state.assetStat()), left);
        QCOMPARE(DebtLoanHeaderWidget::totalValue(stype, state.assetStat()), total);
        DebtLoanHeaderWidget header(stype, state.assetStat());
        QCOMPARE(header.ring()->text(), ring);
        QCOMPARE(header.leftLabel()->text(), formatMoney(left));
        QCOMPARE(header.captionLabel()->text(),
                 stype == 51 ? S::title_debtloan_left_pay_amount() : S::title_debtloan_left_get_amount());
        // The number in the summary is that of all listed assets: it is 2 in the uncounted case
        // too, although only one of them is in the total.
        const QString summary = S::debtloan_summary_prefix() + QLatin1Char(' ') +
                                QString::number(assets.size()) + QLatin1Char(' ') +
                                S::debtloan_summary_suffix() + QStringLiteral(", ") +
                                (stype == 51 ? S::title_total_debt() : S::title_total_loan()) +
                                QLatin1Char(' ') + formatMoney(total);
        QCOMPARE(header.summaryLabel()->text(), summary);
    }

    // Covers the limits of the ratio. A total of 0 has to be caught before the division, and (100
    // - 150) / 100 = -0.5 is raised to 0.
    void progress_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("progress");

        QTest::newRow("quarter") << 400.0 << 300.0 << 0.25;
        QTest::newRow("none") << 0.0 << 10.0 << 0.0;
        QTest::newRow("left above total") << 100.0 << 150.0 << 0.0;
        QTest::newRow("nothing left") << 100.0 << 0.0 << 1.0;
    }
    void progress()
    {
        QFETCH(double, total);
        QFETCH(double, left);
        QTEST(DebtLoanHeaderWidget::progress(total, left), "progress");
    }

    // Width alone does not decide: 1280 by 450 gets the thin line like the phone. The shorter
    // sides of 400 and 450 give 6, those of 820 and 800 give 8.
    void ringLineByWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("line");

        QTest::newRow("phone") << QSize(400, 860) << 6.0;
        QTest::newRow("low wide window") << QSize(1280, 450) << 6.0;
        QTest::newRow("tablet") << QSize(820, 1180) << 8.0;
        QTest::newRow("desktop") << QSize(1280, 800) << 8.0;
    }
    void ringLineByWindow()
    {
        QFETCH(QSize, size);
        QFETCH(double, line);
        // The ring has to sit in a window of the tested size, since the line width follows the
        // window and not the ring's own size.
        auto* ring = new DebtLoanProgressRing(0.5, Qt::red);
        PageHost host(ring, size);
        QCOMPARE(ring->lineWidth(), line);
        // The track is thinner than the line by a fixed factor: 3.3 for a line of 6 and 4.4 for
        // one of 8.
        QCOMPARE(ring->trackWidth(), line * 0.55);
        QCOMPARE(ring->color(), QColor(Qt::red));
    }

    // The open amount is the balance with its sign turned for a debt and as it stands for a loan,
    // cut off at zero. So -700 shows 700 for a debt, and -5 shows 0 for a loan.
    void rowShowsTheOpenAmount_data()
    {
        QTest::addColumn<int>("stype");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("shown");

        QTest::newRow("debt") << 51 << -700.0 << 700.0;
        QTest::newRow("overpaid debt") << 51 << 20.0 << 0.0;
        QTest::newRow("loan") << 52 << 300.0 << 300.0;
        QTest::newRow("loan paid back too much") << 52 << -5.0 << 0.0;
    }
    void rowShowsTheOpenAmount()
    {
        QFETCH(int, stype);
        QFETCH(double, money);
        QFETCH(double, shown);
        DebtLoanItemWidget row(debtLoan(3, stype, money, money));
        QCOMPARE(row.moneyLabel()->text(), formatMoney(shown));
        QCOMPARE(row.nameLabel()->text(), QStringLiteral("Person 3"));
        // The blank at the end is part of the label's text. The day comes from id 3, as worked out
        // in debtLoan().
        QCOMPARE(row.dateLabel()->text(), QStringLiteral("2025-01-04 "));
        // The label exists only for assets left out of the totals; a counted one has a null
        // pointer here.
        QVERIFY(!row.notInCountLabel());
    }

    // A row without loan data has no start date to show, so the label is empty and the missing
    // data must not be read.
    void rowOfAnUncountedDebtWithoutLoanData()
    {
        Asset a = debtLoan(3, 51, -10, -10, 0, 0);
        a.loanInfo.reset();
        DebtLoanItemWidget row(a);
        QCOMPARE(row.dateLabel()->text(), QString());
        QVERIFY(row.notInCountLabel());
    }

    // A tap asks for the detail page by name and passes the asset along. The check stops at the
    // recorded request and does not expect the page to be built.
    void rowTapOpensTheDetails()
    {
        auto* root = new QWidget;
        PageHost host(root, QSize(400, 860));
        auto* row = new DebtLoanItemWidget(debtLoan(3, 52, 10, 10), false, root);
        row->card()->tap();
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().at(0).name, QStringLiteral("DebtAssetDetailPage"));
        QCOMPARE(NamedPages::opened().at(0).args.value("asset").value<Asset>().assetId, qint64(3));
    }
};

ZV_TEST_MAIN(TestDebtLoanHome)
#include "tst_debt_loan_home.moc"
