// Account balances on the device and on the bookkeeping service, kept by
// the app's own code: bills of every kind saved, edited and deleted as the
// screens save them, pushed by the syncer, the service restarted over its
// store and the app started again, reading the service's balances as it
// does on start. Every account must stand at its opening balance plus its
// bills' effects on both sides, worked out here by hand.

#include "core/app_state.h"
#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/deployment_config.h"
#include "core/event_bus.h"
#include "core/server_host_config.h"
#include "db/asset_dao.h"
#include "db/bill_balance_step.h"
#include "db/bill_dao.h"
#include "db/db_provider.h"
#include "db/db_transaction.h"
#include "model/category.h"
#include "model/home/home_state.h"
#include "model/user.h"
#include "model/user_log.h"
#include "net/abs_request.h"
#include "net/account_manager.h"
#include "net/api/account_api.h"
#include "net/api/asset_api.h"
#include "net/api/asset_diff_params.h"
#include "net/api/category_api.h"
#include "net/api/installment_api.h"
#include "net/api/password_digest.h"
#include "net/api/register_form.h"
#include "net/login_data.h"
#include "net/parser/installment_submit_bean.h"
#include "net/sync/bill_api.h"
#include "net/sync/data_syncer_v2.h"
#include "server/local_server.h"
#include "support/api_test_fixture.h"
#include "support/local_server_client.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "ui/asset/debtloan/append/append_debt_presenter_impl.h"
#include "ui/asset/debtloan/debt_bill_commit.h"
#include "ui/asset/debtloan/pay/pay_debt_presenter_impl.h"
#include "ui/asset/debtloan/submit/submit_loan_presenter_impl.h"
#include "ui/asset/list/asset_list_state.h"
#include "ui/asset/submit/submit_asset_common_state.h"
#include "ui/baoxiao/bx_presenter_impl.h"
#include "ui/bill/bill_handler.h"
#include "ui/bill/refund/refund_submit_state.h"
#include "ui/cycle/installment/submit/installment_submit_state.h"

#include <QDir>
#include <QTest>
#include <QWidget>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

template <class T> T run(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

/// The app on one device: its database in `folder`, its sync and the asset
/// list state that the home keeps while it runs (it takes the service's
/// balances when it is made and on the forcing events). Made again over the
/// same folder, it is the app started again.
class DeviceApp final
{
public:
    explicit DeviceApp(const QString& folder)
        : provider(folder + QStringLiteral("/data"), folder + QStringLiteral("/documents"))
    {
        QDir().mkpath(folder + QStringLiteral("/data"));
        QDir().mkpath(folder + QStringLiteral("/documents"));
        DBProvider::setInstance(&provider);
        state = std::make_unique<AppState>();
        home = std::make_unique<HomeState>();
        syncer = std::make_unique<DataSyncerV2>(state.get(), home.get());
    }
    ~DeviceApp()
    {
        assets.reset();
        syncer.reset();
        home.reset();
        state.reset();
        DBProvider::setInstance(nullptr);
    }
    Q_DISABLE_COPY_MOVE(DeviceApp)

    /// What the app does on start once signed in: the asset list asks the
    /// service and stores its answer.
    void start()
    {
        assets = std::make_unique<AssetListState>();
        run(assets->doRefresh(true));
    }

    DBProvider provider;
    std::unique_ptr<AppState> state;
    std::unique_ptr<HomeState> home;
    std::unique_ptr<DataSyncerV2> syncer;
    std::unique_ptr<AssetListState> assets;
};

std::optional<Asset> localAsset(qint64 id)
{
    const DbResult<std::optional<Asset>> found = AssetDao().findById(id);
    return found.ok() ? found.value() : std::nullopt;
}

std::optional<Bill> localBill(qint64 id)
{
    const DbResult<std::optional<Bill>> found = BillDao().findById(id);
    return found.ok() ? found.value() : std::nullopt;
}

std::optional<Asset> localAssetNamed(const QString& userId, const QString& name)
{
    const DbResult<QList<Asset>> all = AssetDao().listAllAssets(userId, -1, AssetListOptions{-1, {}, true});
    if (!all.ok())
        return std::nullopt;
    for (const Asset& a : all.value()) {
        if (a.name == name)
            return a;
    }
    return std::nullopt;
}

/// The bill editor's save: the bill and its balance step in one transaction.
template <typename Step> bool saveLikeTheEditor(const Bill& bill, Step step)
{
    DbTransaction transaction(DBProvider::db().database().value());
    if (!transaction.isActive() || !BillDao().insertOrReplace(bill).ok())
        return false;
    const DbResult<BillBalanceStep::Outcome> outcome = step();
    if (!outcome || !transaction.commit().ok())
        return false;
    BillBalanceStep::announce(outcome.value());
    return true;
}

} // namespace

class TestBalancesWithService : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<LocalServer> m_server;
    std::unique_ptr<DeviceApp> m_app;
    QString m_serverFolder;
    QString m_deviceFolder;
    QString m_uid;
    QString m_token;
    qint64 m_category = -1;
    std::optional<Category> m_spendCategory;
    /// Every account's balance as worked out by hand: opening balance plus its bills.
    QMap<qint64, double> m_expected;
    QMap<qint64, QString> m_names;

    void startService()
    {
        m_server = std::make_unique<LocalServer>();
        QVERIFY2(m_server->start(m_serverFolder), qPrintable(m_server->error()));
        pointClientAt(*m_server);
    }

    void signUp(const QString& mail)
    {
        QString code;
        m_server->onCodeSent = [&code](const QString&, const QString& sent) { code = sent; };
        QCOMPARE(run(AccountAPI().getVerifyCode(mail, AccountAPI::kCodeRegister)).ec,
                 std::optional<int>(200));
        const RegisterForm form{
            QStringLiteral("Ann"), 1, PasswordDigest::of(QStringLiteral("pw")), code, mail, std::nullopt};
        const APIResult registered = run(AccountAPI().registerAccount(form));
        QCOMPARE(registered.ec, std::optional<int>(200));
        const LoginData login = registered.dataAs<LoginData>();
        m_uid = login.user->id;
        m_token = *login.token;
        signIn();
    }

    void signIn()
    {
        AccountManager::installHooks();
        QVERIFY(AccountManager::instance().onPreLogin(User(m_uid), m_token));
    }

    /// A new account through the asset editor's save.
    qint64 newAccount(const QString& name, int type, int stype, double opening)
    {
        Asset a(m_uid);
        a.name = name;
        a.icon = QStringLiteral("icon");
        a.type = type;
        a.stype = stype;
        a.money = opening;
        if (type == Asset::kTypeCredit) {
            a.creditInfo = CreditInfo();
            a.creditInfo->limit = 20000;
        }
        SubmitAssetCommonState editor({});
        if (!run(editor.submitAsset(a, std::nullopt, false, QString(),
                                    UserLog::newAssetDiffLog(a, 0, opening, false))))
            return -1;
        const std::optional<Asset> saved = localAssetNamed(m_uid, name);
        if (!saved)
            return -1;
        m_expected.insert(saved->assetId, opening);
        m_names.insert(saved->assetId, name);
        return saved->assetId;
    }

    /// A debt (stype 51) or loan (52) through the debt form's save.
    qint64 newDebt(const QString& name, int stype, double amount, qint64 accountId)
    {
        Asset a(m_uid);
        a.name = name;
        a.type = Asset::kTypeDebtLoan;
        a.stype = stype;
        a.money = stype == Asset::kSTypeDebt ? -amount : amount;
        a.loanInfo = LoanInfo();
        a.loanInfo->money = a.money;
        const QJsonObject extra{{QStringLiteral("bookid"), Book::kDefaultBookId},
                                {QStringLiteral("accountId"), accountId},
                                {QStringLiteral("images"), QStringLiteral("null")}};
        SubmitLoanPresenterImpl presenter(nullptr, nullptr);
        if (!run(presenter.submit(Book(), a, extra, localAsset(accountId))))
            return -1;
        const std::optional<Asset> saved = localAssetNamed(m_uid, name);
        if (!saved)
            return -1;
        m_expected.insert(saved->assetId, a.money);
        m_names.insert(saved->assetId, name);
        return saved->assetId;
    }

    Bill bill(int type, double money) const
    {
        Bill b =
            Bill::newInstance(m_uid, type, std::nullopt, money, Clock::instance().nowSec(), std::nullopt);
        b.bookId = Book::kDefaultBookId;
        b.cateid = m_category;
        return b;
    }

    bool spendOrIncome(Bill& b, qint64 accountId)
    {
        b.setAsset(accountId, m_names.value(accountId));
        return saveLikeTheEditor(
            b, [&] { return BillBalanceStep::forSpendOrIncome(b, false, true, std::nullopt, accountId, 0); });
    }

    bool transfer(Bill& b, qint64 from, qint64 to, double feeOrCoupon)
    {
        b.setTransfer(from, m_names.value(from), to, m_names.value(to));
        if (feeOrCoupon != 0)
            b.setFeeOrCoupon(feeOrCoupon);
        return saveLikeTheEditor(b, [&] { return BillBalanceStep::forTransfer(b, false, from, to, {}); });
    }

    /// The deletion from a bill's preview.
    bool remove(const Bill& b)
    {
        QWidget context;
        const std::optional<Bill> stored = localBill(b.id);
        return stored && BillHandler::deleteBill(&context, *stored);
    }

    DebtBillEntry entry(qint64 debtId, qint64 accountId, double money, double interest = 0) const
    {
        DebtBillEntry e;
        e.book = Book();
        e.debt = localAsset(debtId);
        e.account = localAsset(accountId);
        e.money = money;
        e.interest = interest;
        e.time = Clock::instance().nowSec();
        return e;
    }

    void pushAll()
    {
        QVERIFY(run(m_app->syncer->startPush()));
        QCOMPARE(BillDao().getUnSyncCount(m_uid).value(), 0);
    }

    /// The service's balances: its asset list, and its debt and loan lists.
    QMap<qint64, double> serviceBalances()
    {
        QMap<qint64, double> held;
        const APIResult listed = run(AssetAPI().list(m_uid, Asset::kStatusNormal));
        if (listed.ec != std::optional<int>(200))
            return held;
        for (const Asset& a : listed.dataAs<QList<Asset>>())
            held.insert(a.assetId, a.money);
        for (int stype : {Asset::kSTypeDebt, Asset::kSTypeLoan}) {
            const APIResult loans = run(AssetAPI().listLoan(m_uid, stype, Asset::kStatusNormal));
            for (const Asset& a : loans.dataAs<QList<Asset>>()) {
                // Both of the service's copies must agree.
                if (held.value(a.assetId, a.money) != a.money)
                    held.insert(a.assetId, qQNaN());
            }
        }
        return held;
    }

    void checkBalances(const char* when)
    {
        const QMap<qint64, double> service = serviceBalances();
        for (auto it = m_expected.cbegin(); it != m_expected.cend(); ++it) {
            const QString what =
                QStringLiteral("%1 %2").arg(QString::fromLatin1(when), m_names.value(it.key()));
            const std::optional<Asset> device = localAsset(it.key());
            QVERIFY2(device, qPrintable(what));
            QVERIFY2(
                qFuzzyCompare(device->money, it.value()),
                qPrintable(what +
                           QStringLiteral(" on the device: %1, expected %2").arg(device->money).arg(*it)));
            QVERIFY2(service.contains(it.key()) && qFuzzyCompare(service.value(it.key()), it.value()),
                     qPrintable(what + QStringLiteral(" on the service: %1, expected %2")
                                           .arg(service.value(it.key(), qQNaN()))
                                           .arg(*it)));
        }
    }

private Q_SLOTS:
    void init()
    {
        EventBus::eventBus().clear();
        m_fixture = std::make_unique<ApiTestFixture>();
        m_serverFolder =
            QDir(TestEnvironment::newFolder(QStringLiteral("service"))).filePath(QStringLiteral("server"));
        m_deviceFolder = TestEnvironment::newFolder(QStringLiteral("device"));
        AccountManager::instance().resetForTest();
        m_expected.clear();
        m_names.clear();
        // The screens start a push after a save; here the test pushes.
        BillHandler::requestPush = [] {};
        DebtBillCommit::push = [] {};
        startService();
        m_app = std::make_unique<DeviceApp>(m_deviceFolder);
    }
    void cleanup()
    {
        m_app.reset();
        m_server.reset();
        BillHandler::requestPush = nullptr;
        DebtBillCommit::resetPush();
        AccountManager::instance().resetForTest();
        m_fixture.reset();
        EventBus::eventBus().clear();
    }

    void everyKindOfBillAcrossRestarts();
    void waitingBillsKeepTheDevicesFigures();
};

void TestBalancesWithService::everyKindOfBillAcrossRestarts()
{
    signUp(QStringLiteral("ann@example.com"));
    const QList<Category> categories =
        run(CategoryAPI().list(m_uid, Book::kDefaultBookId, Category::kTypeSpend)).dataAs<QList<Category>>();
    QVERIFY(!categories.isEmpty());
    m_spendCategory = categories.first();
    m_category = m_spendCategory->id.value_or(-1);
    m_app->start();

    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const qint64 wallet = newAccount(QStringLiteral("Wallet"), Asset::kTypeCash, 11, 1000);
    const qint64 bank = newAccount(QStringLiteral("Bank"), Asset::kTypeCash, 12, 5000);
    const qint64 card = newAccount(QStringLiteral("Card"), Asset::kTypeCredit, 21, -200);
    QVERIFY(wallet > 0 && bank > 0 && card > 0);
    // A new account is made now, not at the start of time.
    QVERIFY(localAsset(wallet)->createtime >= before);
    QVERIFY(localAsset(wallet)->createtime <= QDateTime::currentSecsSinceEpoch());

    // New spending, income, transfers with a fee and with a coupon, a repayment.
    Bill spend = bill(Bill::kSpend, 30.5);
    QVERIFY(spendOrIncome(spend, wallet));
    m_expected[wallet] -= 30.5;
    Bill income = bill(Bill::kIncome, 2000);
    QVERIFY(spendOrIncome(income, bank));
    m_expected[bank] += 2000;
    Bill withFee = bill(Bill::kTransfer, 98);
    QVERIFY(transfer(withFee, bank, wallet, 2));
    m_expected[bank] -= 100;
    m_expected[wallet] += 98;
    Bill withCoupon = bill(Bill::kTransfer, 45);
    QVERIFY(transfer(withCoupon, wallet, bank, -5));
    m_expected[wallet] -= 45;
    m_expected[bank] += 50;
    Bill repay = bill(Bill::kCreditRepay, 150);
    QVERIFY(transfer(repay, bank, card, 0));
    m_expected[bank] -= 150;
    m_expected[card] += 150;
    pushAll();
    checkBalances("new bills");

    // Edits: the spending moves to the bank at 45, the fee transfer grows to 118; the income goes.
    {
        Bill edited = *localBill(spend.id);
        edited.money = 45;
        edited.setAsset(bank, m_names.value(bank));
        edited.status = Bill::kStatusChanged;
        QVERIFY(saveLikeTheEditor(edited, [&] {
            return BillBalanceStep::forSpendOrIncome(edited, true, true, wallet, bank, 30.5);
        }));
        m_expected[wallet] += 30.5;
        m_expected[bank] -= 45;
    }
    {
        Bill edited = *localBill(withFee.id);
        BillBalanceStep::OldTransfer old;
        old.fromId = bank;
        old.targetId = wallet;
        old.money = 98;
        old.feeOrCoupon = 2;
        edited.money = 118;
        edited.status = Bill::kStatusChanged;
        QVERIFY(saveLikeTheEditor(
            edited, [&] { return BillBalanceStep::forTransfer(edited, true, bank, wallet, old); }));
        m_expected[bank] -= 20;
        m_expected[wallet] += 20;
    }
    QVERIFY(remove(income));
    m_expected[bank] -= 2000;
    pushAll();
    checkBalances("edited and deleted bills");

    // An installment plan of the card: the service books the periods behind
    // today, and the app takes the card's balance from it.
    {
        InstallmentSubmitState plan;
        QVERIFY(!plan.acceptStep0(QStringLiteral("Phone"), localAsset(card)));
        QVERIFY(!plan.acceptStep1(m_spendCategory, QStringLiteral("Phone"), {}, 0));
        const QDate today = QDate::currentDate();
        plan.setStartDate(QDateTime(today.addMonths(-2).addDays(-3), QTime(12, 0)), today);
        QVERIFY(!plan.preCheck(QStringLiteral("600"), QStringLiteral("6"), QStringLiteral("0")));
        const APIResult saved = run(InstallmentAPI().submit(m_uid, plan.planToSubmit(m_uid)));
        QCOMPARE(saved.ec, std::optional<int>(200));
        const InstallmentSubmitBean reply = saved.dataAs<InstallmentSubmitBean>();
        QVERIFY(reply.bills && !reply.bills->isEmpty());
        double booked = 0;
        for (const Bill& period : *reply.bills) {
            QCOMPARE(period.assetid, card);
            booked += period.money;
        }
        QVERIFY(plan.applyReply(reply).ok());
        m_expected[card] -= booked;
        QTRY_VERIFY(qFuzzyCompare(localAsset(card)->money, m_expected[card]));
    }
    checkBalances("installment");

    // Debts and loans: money borrowed into the bank and repaid with
    // interest; more borrowed into the wallet, then less; money lent from
    // the wallet and partly paid back with interest; the repayment deleted.
    const qint64 debt = newDebt(QStringLiteral("Owed to Kim"), Asset::kSTypeDebt, 3000, bank);
    QVERIFY(debt > 0);
    m_expected[bank] += 3000;
    const std::optional<PayDebtPresenterImpl::Saved> repaid =
        PayDebtPresenterImpl::savePayBill(entry(debt, bank, 500, 20), Bill::kDebtRepay);
    QVERIFY(repaid && repaid->bills.size() == 2);
    m_expected[debt] += 500;
    m_expected[bank] -= 520;
    const std::optional<AppendDebtPresenterImpl::Saved> borrowed =
        AppendDebtPresenterImpl::saveAppendBill(entry(debt, wallet, 1000), Bill::kDebtBorrow);
    QVERIFY(borrowed);
    m_expected[debt] -= 1000;
    m_expected[wallet] += 1000;
    QVERIFY(AppendDebtPresenterImpl::saveEditBill(entry(debt, wallet, 800), *localBill(borrowed->bill.id)));
    m_expected[debt] += 200;
    m_expected[wallet] -= 200;
    const qint64 loan = newDebt(QStringLiteral("Lent to Bo"), Asset::kSTypeLoan, 1000, wallet);
    QVERIFY(loan > 0);
    m_expected[wallet] -= 1000;
    QVERIFY(PayDebtPresenterImpl::savePayBill(entry(loan, wallet, 300, 10), Bill::kDebtReceive));
    m_expected[loan] -= 300;
    m_expected[wallet] += 310;
    QVERIFY(remove(repaid->bills.first()));
    m_expected[debt] -= 500;
    m_expected[bank] += 500;
    pushAll();
    checkBalances("debts and loans");

    // Refunds: one of a card spending into the wallet; another into the
    // bank, whose spending is deleted afterwards and takes it along.
    const auto refund = [this](const Bill& source, double amount, qint64 into) {
        RefundSubmitState state =
            RefundSubmitState::forNew(*localBill(source.id), Clock::instance().nowSec());
        state.setAmountText(QString::number(amount));
        state.setAccount(localAsset(into));
        const APIResult answer = run(BillAPI().refund(m_uid, source.id, state.values(std::nullopt)));
        return answer.ec == std::optional<int>(200) && state.applyReply(answer.dataAs<QList<Bill>>()).ok();
    };
    Bill refunded = bill(Bill::kSpend, 80);
    QVERIFY(spendOrIncome(refunded, card));
    Bill withdrawn = bill(Bill::kSpend, 60);
    QVERIFY(spendOrIncome(withdrawn, card));
    m_expected[card] -= 140;
    pushAll();
    QVERIFY(refund(refunded, 30, wallet));
    m_expected[wallet] += 30;
    QVERIFY(refund(withdrawn, 20, bank));
    m_expected[bank] += 20;
    QVERIFY(remove(withdrawn));
    m_expected[card] += 60;
    m_expected[bank] -= 20;
    pushAll();
    checkBalances("refunds");

    // A reimbursable spending on the card, reimbursed into the wallet.
    Bill reimbursable = bill(Bill::kBaoxiao, 200);
    QVERIFY(spendOrIncome(reimbursable, card));
    m_expected[card] -= 200;
    pushAll();
    QVERIFY(run(BxPresenterImpl().doBaoxiao(localAsset(wallet), {*localBill(reimbursable.id)}, 200,
                                            QDateTime::currentDateTime(), std::nullopt)));
    m_expected[wallet] += 200;
    checkBalances("reimbursement");

    // Balance corrections through the asset editor: the wallet up to 5000,
    // the card down to -900; then the wallet's correction bill deleted.
    const auto correct = [this](qint64 id, double to) {
        Asset edited = *localAsset(id);
        const double from = edited.money;
        edited.money = to;
        SubmitAssetCommonState editor(SubmitAssetCommonOptions{std::nullopt, std::nullopt, localAsset(id)});
        return run(editor.submitAsset(edited, AssetDiffParams{m_category, 0, QString()}, false, QString(),
                                      UserLog::newAssetDiffLog(edited, from, to, true)));
    };
    const double walletBefore = m_expected[wallet];
    QVERIFY(correct(wallet, 5000));
    m_expected[wallet] = 5000;
    QVERIFY(correct(card, -900));
    m_expected[card] = -900;
    checkBalances("corrections");
    Bill correction;
    {
        const DbResult<QList<QVariantMap>> rows = BillDao().listAllRaw({QStringLiteral("assetid")}, {wallet});
        QVERIFY(rows.ok());
        for (const QVariantMap& row : rows.value()) {
            const std::optional<Bill> b = localBill(row.value(QStringLiteral("id")).toLongLong());
            if (b && b->type == Bill::kIncome && qFuzzyCompare(b->money, 5000 - walletBefore))
                correction = *b;
        }
    }
    QVERIFY(correction.id > 0);
    QVERIFY(remove(correction));
    m_expected[wallet] = walletBefore;
    pushAll();
    checkBalances("correction deleted");

    // A new service over the same store, and the app started again: it
    // reads the service's balances.
    m_app.reset();
    m_server.reset();
    startService();
    m_app = std::make_unique<DeviceApp>(m_deviceFolder);
    m_app->start();
    checkBalances("after both restarted");
    QVERIFY(localAsset(wallet)->createtime >= before);

    // Another device of the same user starts empty and learns the same balances.
    m_app.reset();
    m_app = std::make_unique<DeviceApp>(TestEnvironment::newFolder(QStringLiteral("second-device")));
    QVERIFY(run(m_app->syncer->startSync(true)));
    m_app->start();
    checkBalances("on a second device");
}

void TestBalancesWithService::waitingBillsKeepTheDevicesFigures()
{
    signUp(QStringLiteral("bo@example.com"));
    m_app->start();
    const qint64 wallet = newAccount(QStringLiteral("Wallet"), Asset::kTypeCash, 11, 100);
    QVERIFY(wallet > 0);

    // Saved but not pushed: the service's older figure does not replace the device's.
    Bill spend = bill(Bill::kSpend, 40);
    QVERIFY(spendOrIncome(spend, wallet));
    m_app->start();
    QCOMPARE(localAsset(wallet)->money, 60.0);

    // Pushed, but the device never heard the answer: the service holds the
    // bill already and the device's figure stays; the bill going out again
    // counts once on the service.
    pushAll();
    QVERIFY(BillDao::updateFields(spend.id, {{QStringLiteral("status"), Bill::kStatusChanged}}).ok());
    m_app->start();
    QCOMPARE(localAsset(wallet)->money, 60.0);
    pushAll();
    m_app->start();
    QCOMPARE(localAsset(wallet)->money, 60.0);
    m_expected[wallet] = 60;
    checkBalances("after the push went out twice");
}

ZV_TEST_MAIN(TestBalancesWithService)
#include "tst_balances_with_service.moc"
