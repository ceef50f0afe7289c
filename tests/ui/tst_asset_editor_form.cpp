/*
 * These tests drive the asset editor from its form up to its widget, plus the balance correction
 * page and the repayment date sheet. A typical case puts an asset in the local database and in the
 * submit service, opens a form on it, changes a field and calls save. It then checks the request
 * that arrives, the toast, or whether the correction page was opened. Saving runs asynchronously,
 * so results are awaited with QTRY macros, and a short wait is used to show that nothing more
 * happens. Each test function and data row gets a fresh fixture and submit service.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/format_money.h"
#include "core/user_api_configs.h"
#include "core/zv_money_formatter.h"
#include "db/asset_dao.h"
#include "db/asset_type_dao.h"
#include "db/bank_dao.h"
#include "db/bill_dao.h"
#include "db/book_dao.h"
#include "db/category_dao.h"
#include "db/installment_dao.h"
#include "db/user_log_dao.h"
#include "i18n/s.h"
#include "support/asset_screen_fixture.h"
#include "server/asset_submit_service.h"
#include "support/page_host.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/asset/choose_date_sheet.h"
#include "ui/asset/diff/asset_diff_page.h"
#include "ui/asset/diff/asset_diff_state.h"
#include "ui/asset/submit/set_credit_pay_date_sheet.h"
#include "ui/asset/submit/submit_asset_common_widget.h"
#include "ui/asset/submit/submit_asset_form.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"

#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// The fixture is opened for this user and the builders below stamp it on their rows. The book test
// uses user 77 as the stranger, so the two ids must stay different.
const QString kFormUser = QStringLiteral("42");

// The base asset for most cases. Its icon matters beyond looks:
// initAssetTypeFindsCatalogueEntryAndBank stores a bank with the same cash.png and expects the
// form to find it, so changing the icon here breaks that test.
Asset formCash(qint64 id, const QString& name, double money)
{
    Asset a(kFormUser);
    a.assetId = id;
    a.name = name;
    a.icon = QStringLiteral("cash.png");
    a.money = money;
    a.type = Asset::kTypeCash;
    a.stype = 11;
    return a;
}

// Builds a card on top of formCash, so it inherits the cash.png icon. A card that has its own
// limit passes a value such as 1000. A card that uses another card's limit passes -1 together with
// the other card's id in shareid.
Asset formCard(qint64 id, const QString& name, double money, double limit = 1000,
               std::optional<qint64> shareid = std::nullopt)
{
    Asset a = formCash(id, name, money);
    a.type = Asset::kTypeCredit;
    a.stype = 21;
    CreditInfo credit;
    credit.limit = limit;
    credit.shareid = shareid;
    credit.statedate = 5;
    credit.paydate2 = QStringLiteral("25");
    // The credit block is assigned by value, so it has to be completely filled before this line.
    // Later changes to the local would not reach the asset.
    a.creditInfo = credit;
    return a;
}

// The defaults describe a plan that counts towards the debt: running and with inCount 1. Changing
// either one makes the plan drop out of the total, which is what cardWithPlans relies on.
Installment plan(qint64 id, qint64 assetId, double money, double fee, int incount = 1,
                 int status = Installment::kStatusRunning)
{
    Installment p;
    p.dataId = id;
    p.userid = kFormUser;
    p.assetid = assetId;
    p.money = money;
    p.fee = fee;
    p.inCount = incount;
    p.status = status;
    return p;
}

// Uses the same type and stype as formCash but a different icon and colour, so a request shows
// whether its looks came from the catalogue type or from an existing asset.
AssetType cashType()
{
    AssetType t;
    t.name = QStringLiteral("Wallet");
    t.type = Asset::kTypeCash;
    t.stype = 11;
    t.icon = QStringLiteral("wallet.png");
    t.c = QStringLiteral("#123456");
    return t;
}

/// A correction page stand-in: records what it was opened with and answers
/// when told.
struct DiffPageProbe
{
    int opened = 0;
    double newTotal = 0;
    double oldTotal = 0;
    // Holds the form's own callback between opening the page and the user's choice. Calling it
    // with params stands for generating a correction bill, and calling it with nullopt for saving
    // without one.
    std::function<void(const std::optional<AssetDiffParams>&)> answer;
    // Stands for the lifetime of the page. Resetting it destroys the object handed to the form,
    // which is how a test imitates a user who leaves without choosing.
    std::unique_ptr<QObject> page;

    // The lambdas keep this and the two counter pointers, so the probe and the counters must stay
    // at the same address for as long as the form can call its hooks. FormUnderTest meets this by
    // living on the stack or behind a unique_ptr without being moved.
    SubmitAssetForm::ViewHooks hooks(int* unsynced, int* focus)
    {
        SubmitAssetForm::ViewHooks h;
        h.focusName = [focus] { ++*focus; };
        h.showUnsyncedDialog = [unsynced] { ++*unsynced; };
        h.openDiffPage = [this](std::function<void(const std::optional<AssetDiffParams>&)> onResult, double n,
                                double o) -> QObject* {
            ++opened;
            newTotal = n;
            oldTotal = o;
            answer = std::move(onResult);
            // Opening again replaces the previous page object and so destroys it. The form gets a
            // plain pointer while the probe keeps ownership.
            page = std::make_unique<QObject>();
            return page.get();
        };
        return h;
    }
};

struct FormUnderTest
{
    // The state takes its copy of the options before they are moved into the form. That order
    // comes from the member declarations, not from the initialiser list, so state must stay
    // declared above form.
    explicit FormUnderTest(SubmitAssetCommonOptions options)
        : state(options), form(std::move(options), &state)
    {
        // The hooks are set in the body because probe, unsynced and focus are declared after form
        // and do not exist yet while the form is being constructed.
        form.hooks = probe.hooks(&unsynced, &focus);
    }
    SubmitAssetCommonState state;
    SubmitAssetForm form;
    // Being declared after form, the probe is destroyed first. Its page object therefore goes away
    // while the form that may be watching it is still alive.
    DiffPageProbe probe;
    int unsynced = 0;
    int focus = 0;
};

QJsonObject sentAsset(const ServerRequest& r)
{
    return QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8()).object();
}

} // namespace

// Makes the type known to Qt's meta-type system, through which QTest carries column values.
// payDateSheetStart needs it to tell a missing text from an empty one.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestAssetEditorForm : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AssetScreenFixture> m_fixture;
    std::unique_ptr<AssetSubmitService> m_submit;

    // Puts the same asset in the local database and in the submit service, so an edit starts with
    // both sides in agreement. QVERIFY in a helper returns from the helper alone; the calling test
    // runs on after a failure here.
    void serverHas(const Asset& a)
    {
        QVERIFY(AssetDao().insertOrReplace(a).ok());
        m_submit->setAsset(kFormUser, a.toJson());
    }

    /// The card of the installment cases: -100 with a counted plan of
    /// 200 + 50, a finished one and one that does not count.
    std::unique_ptr<FormUnderTest> cardWithPlans()
    {
        const Asset card = formCard(7, QStringLiteral("Visa"), -100);
        serverHas(card);
        // QVERIFY expands to a plain return on failure, which does not compile in a function that
        // returns a pointer. The void lambda called on the spot gives it something to return from.
        for (const Installment& p :
             {plan(1, 7, 200, 50), plan(2, 7, 80, 5, 1, Installment::kStatusDone), plan(3, 7, 40, 0, 0)})
            [&] { QVERIFY(InstallmentDao().insertOrReplace(p).ok()); }();
        SubmitAssetCommonOptions options;
        options.editAsset = card;
        auto form = std::make_unique<FormUnderTest>(options);
        // Adds the installment debt to the form's balance. Only plan 1 counts: -(200 + 50) = -250,
        // and -100 - 250 = -350 is the text the tests start from. Plan 2 is finished and plan 3
        // has inCount 0, so their 85 and 40 stay out.
        form->form.loadTotalInstall();
        return form;
    }

private Q_SLOTS:
    // QTest calls this before each test function and each data row, so no stored rows, remembered
    // settings or recorded calls are passed on through these members.
    void init()
    {
        m_fixture = std::make_unique<AssetScreenFixture>(kFormUser, QStringLiteral("asset_form"));
        QVERIFY(m_fixture->ready);
        m_submit = std::make_unique<AssetSubmitService>(m_fixture->api->server);
    }
    void cleanup()
    {
        // The service was built on the fixture's server, so it has to go before the fixture that
        // owns that server.
        m_submit.reset();
        m_fixture.reset();
    }

    // The editable text has no decimals for a whole amount and exactly two otherwise, so 0.5
    // becomes 0.50 and 1234567.891 becomes 1234567.89. It has no thousands separators, unlike text
    // meant only for display, because the form reads it back as a number.
    void balanceText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1200.0 << "1200";
        QTest::newRow("negative whole") << -350.0 << "-350";
        QTest::newRow("cents") << 75.25 << "75.25";
        QTest::newRow("one decimal") << 0.5 << "0.50";
        QTest::newRow("no thousands") << 1234567.891 << "1234567.89";
    }
    void balanceText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(SubmitAssetForm::balanceText(value), text);
    }

    void installmentDebtIsPartOfTheBalance()
    {
        auto f = cardWithPlans();
        QCOMPARE(f->form.installTotal(), std::optional<double>(-250));
        QCOMPARE(f->form.balance, QStringLiteral("-350"));
    }

    // The user types the total including installments, while the server stores the money without
    // them, so save subtracts the -250. Typing -400 sends -400 + 250 = -150 and typing 20 sends
    // 270. Typing -200 is refused because it is less debt than the installments alone, and would
    // leave +50 on the card. A balance above zero is exempt from that check.
    void installmentDebtRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("correction");
        QTest::addColumn<double>("sentMoney");
        QTest::newRow("debt below the installments") << "-200" << true << false << 0.0;
        QTest::newRow("unchanged") << "-350" << false << false << -100.0;
        QTest::newRow("more debt") << "-400" << false << true << -150.0;
        QTest::newRow("a positive balance passes") << "20" << false << true << 270.0;
    }
    void installmentDebtRules()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(bool, correction);
        QFETCH(double, sentMoney);
        auto f = cardWithPlans();
        f->form.balance = typed;
        f->form.save();
        if (refused) {
            QCOMPARE(m_fixture->api->toasts.texts(), QStringList{SubmitAssetForm::installmentDebtRefusal()});
            QVERIFY(!f->form.isBusy());
            QCOMPARE(f->probe.opened, 0);
            // A request would arrive asynchronously, so an empty call list straight after save
            // proves nothing. The wait gives a wrongly sent one time to show up.
            QTest::qWait(50);
            QVERIFY(m_submit->calls().isEmpty());
            return;
        }
        // An unchanged total of -350 skips the correction page and is sent at once. Any changed
        // total in this table must first be answered on the page.
        QCOMPARE(f->probe.opened, correction ? 1 : 0);
        if (correction) {
            QCOMPARE(f->probe.newTotal, ZVMoneyFormatter::string2Double(typed));
            QCOMPARE(f->probe.oldTotal, -350.0);
            // The form stays busy for as long as the page is open, and nothing is sent until the
            // answer below arrives.
            QVERIFY(f->form.isBusy());
            f->probe.answer(AssetDiffParams{-1, 0, QString()});
        }
        QTRY_COMPARE(m_submit->calls().size(), 1);
        const ServerRequest sent = m_submit->calls().at(0);
        QCOMPARE(sentAsset(sent).value(QStringLiteral("money")).toDouble(), sentMoney);
        // The request carries diffparams exactly when the page was answered with params.
        QCOMPARE(sent.hasField(QStringLiteral("diffparams")), correction);
    }

    // One busy guard covers both phases of a save. The second call is ignored because the page is
    // open, and the third because the answer has already started the request.
    void twoQuickSavesOpenOnePage()
    {
        auto f = cardWithPlans();
        f->form.balance = QStringLiteral("-400");
        f->form.save();
        f->form.save();
        QCOMPARE(f->probe.opened, 1);
        // Declining the correction bill still saves the new balance, but the request then has no
        // diffparams.
        f->probe.answer(std::nullopt);
        f->form.save();
        QTRY_COMPARE(m_submit->calls().size(), 1);
        QTest::qWait(50);
        QCOMPARE(m_submit->calls().size(), 1);
        QVERIFY(!m_submit->calls().at(0).hasField(QStringLiteral("diffparams")));
    }

    void leavingTheCorrectionPageClearsTheGuard()
    {
        auto f = cardWithPlans();
        f->form.balance = QStringLiteral("-400");
        f->form.save();
        QVERIFY(f->form.isBusy());
        // Destroying the page without an answer must end the save. If the form did not notice
        // this, it would stay busy and refuse every later save.
        f->probe.page.reset();
        QVERIFY(!f->form.isBusy());
        f->form.save();
        QCOMPARE(f->probe.opened, 2);
    }

    // A change of balance is held back while a bill is waiting to be synced, and the form reports
    // it through showUnsyncedDialog. The waiting bill is given no assetid, so it does not have to
    // belong to the edited asset to block it.
    void unsyncedBillsBlockABalanceChange()
    {
        const Asset purse = formCash(9, QStringLiteral("Purse"), 50);
        serverHas(purse);
        Bill waiting;
        waiting.id = 77;
        waiting.userid = kFormUser;
        waiting.money = 1;
        waiting.time = 1700000000;
        waiting.status = Bill::kStatusChanged;
        QVERIFY(BillDao().insertOrReplace(waiting).ok());
        SubmitAssetCommonOptions options;
        options.editAsset = purse;
        FormUnderTest f(options);
        f.form.balance = QStringLiteral("60");
        f.form.save();
        QCOMPARE(f.unsynced, 1);
        QCOMPARE(f.probe.opened, 0);
        // The refused save must release the guard, otherwise the rename further down could not be
        // sent.
        QVERIFY(!f.form.isBusy());
        // A rename alone goes through.
        f.form.balance = QStringLiteral("50");
        // With the balance text back at 50 there is no money difference, so the same waiting bill
        // no longer matters. The dialog count staying at 1 shows that the check was not triggered
        // a second time.
        f.form.name = QStringLiteral("Savings");
        f.form.save();
        QTRY_COMPARE(m_submit->calls().size(), 1);
        QCOMPARE(f.unsynced, 1);
    }

    // A bill keeps the asset's name as text in descinfo, so a rename has to be carried over to the
    // bills of that asset. The name is trimmed first: the typed text with blanks around it is sent
    // and stored as Savings.
    void renameAloneRenamesBillsAfterTheReply()
    {
        const Asset purse = formCash(9, QStringLiteral("Purse"), 50);
        serverHas(purse);
        Bill bill;
        bill.id = 78;
        bill.userid = kFormUser;
        bill.money = 1;
        bill.time = 1700000000;
        bill.status = Bill::kStatusSynced;
        bill.assetid = 9;
        bill.descinfo = QStringLiteral("Purse");
        QVERIFY(BillDao().insertOrReplace(bill).ok());
        SubmitAssetCommonOptions options;
        options.editAsset = purse;
        FormUnderTest f(options);
        QSignalSpy closed(&f.state, &SubmitAssetCommonState::closeRequested);
        f.form.name = QStringLiteral("  Savings ");
        f.form.save();
        // Waiting for the close request, and not just for the call to arrive, matters here: the
        // bills are renamed after the server has replied, so checking earlier could still read
        // Purse.
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY(!m_submit->calls().at(0).hasField(QStringLiteral("diffparams")));
        QCOMPARE(sentAsset(m_submit->calls().at(0)).value(QStringLiteral("name")).toString(),
                 QStringLiteral("Savings"));
        QCOMPARE(BillDao().findById(78).value()->descinfo, std::optional<QString>(QStringLiteral("Savings")));
    }

    // Creating an asset leaves one log entry that treats the old balance as 0.0, here going from
    // 0.0 to 250.0 with no correction bill. Icon and colour come from the chosen type, and incount
    // is 1 although the test never sets it.
    void newWalletLogsItsCreation()
    {
        SubmitAssetCommonOptions options;
        options.assetType = cashType();
        FormUnderTest f(options);
        QSignalSpy closed(&f.state, &SubmitAssetCommonState::closeRequested);
        f.form.name = QStringLiteral("Wallet");
        f.form.balance = QStringLiteral("250");
        f.form.save();
        QTRY_COMPARE(closed.size(), 1);
        const QList<UserLog> logs = UserLogDao().listAll().value();
        QCOMPARE(logs.size(), 1);
        QCOMPARE(logs.at(0).message,
                 QStringLiteral("name=Wallet;id=ass-1;oldValue=0.0;newValue=250.0;generateDiffBill=false"));
        const QJsonObject sent = sentAsset(m_submit->calls().at(0));
        QCOMPARE(sent.value(QStringLiteral("icon")).toString(), QStringLiteral("wallet.png"));
        QCOMPARE(sent.value(QStringLiteral("color")).toString(), QStringLiteral("#123456"));
        QCOMPARE(sent.value(QStringLiteral("incount")).toInt(), 1);
        // A cash asset may be sent with credit set to null or without the key. Both forms are
        // accepted.
        QCOMPARE(sent.value(QStringLiteral("credit")).isNull() || !sent.contains(QStringLiteral("credit")),
                 true);
    }

    // An empty toast column marks a name that must be accepted. The two long names sit on either
    // side of the limit, 30 characters passing and 31 being refused, and a name of blanks counts
    // as empty.
    void nameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty") << QString() << S::alert_no_name();
        QTest::newRow("blanks only") << QStringLiteral("   ") << S::alert_no_name();
        QTest::newRow("31 characters")
            << QString(31, QLatin1Char('a'))
            << S::alert_name_to_large_x_prefix() + "30" + S::alert_name_to_large_x_suffix();
        QTest::newRow("30 characters") << QString(30, QLatin1Char('a')) << QString();
    }
    void nameRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, toast);
        SubmitAssetCommonOptions options;
        options.assetType = cashType();
        FormUnderTest f(options);
        f.form.name = name;
        f.form.save();
        if (toast.isEmpty()) {
            QTRY_COMPARE(m_submit->calls().size(), 1);
            QCOMPARE(f.focus, 0);
            return;
        }
        QCOMPARE(m_fixture->api->toasts.texts(), QStringList{toast});
        // A refused name moves the focus to the name field once and leaves the form ready for
        // another try.
        QCOMPARE(f.focus, 1);
        QVERIFY(!f.form.isBusy());
    }

    // The -1 in the limit column is a marker of this table: the test then does not call
    // setCreditLimit at all. A limit of 0 is set explicitly and still refused, so zero cannot
    // stand for an unlimited card.
    void creditCardNeedsALimit_data()
    {
        QTest::addColumn<double>("limit");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<bool>("refused");
        QTest::newRow("no limit") << -1.0 << false << true;
        QTest::newRow("limit 0 counts as none") << 0.0 << false << true;
        QTest::newRow("a limit") << 500.0 << false << false;
        QTest::newRow("a shared limit") << -1.0 << true << false;
    }
    void creditCardNeedsALimit()
    {
        QFETCH(double, limit);
        QFETCH(bool, shared);
        QFETCH(bool, refused);
        const Asset owner = formCard(3, QStringLiteral("Owner"), -10, 9000);
        QVERIFY(AssetDao().insertOrReplace(owner).ok());
        AssetType type;
        type.name = QStringLiteral("Credit card");
        type.type = Asset::kTypeCredit;
        type.stype = 21;
        SubmitAssetCommonOptions options;
        options.assetType = type;
        FormUnderTest f(options);
        f.form.name = QStringLiteral("New card");
        if (limit >= 0)
            f.form.setCreditLimit(limit);
        if (shared)
            f.form.setSharedAsset(owner);
        f.form.save();
        if (refused) {
            QCOMPARE(m_fixture->api->toasts.texts(), QStringList{S::asset_limit_not_set()});
            return;
        }
        QTRY_COMPARE(m_submit->calls().size(), 1);
        const QJsonObject credit =
            sentAsset(m_submit->calls().at(0)).value(QStringLiteral("credit")).toObject();
        // A sharing card sends the owner's id and a limit of -1 in place of its own, not the
        // owner's 9000. A card with its own limit must not send the shareid key at all.
        if (shared) {
            QCOMPARE(credit.value(QStringLiteral("shareid")).toInteger(), 3);
            QCOMPARE(credit.value(QStringLiteral("limit")).toDouble(), -1.0);
        } else {
            QVERIFY(!credit.contains(QStringLiteral("shareid")));
            QCOMPARE(credit.value(QStringLiteral("limit")).toDouble(), limit);
        }
    }

    // Sharing is kept one level deep. Picking card 4, which itself shares with card 3, makes card
    // 3 the shared card. A shared card and an own limit exclude each other, so setting one clears
    // the other.
    void sharingPickResolvesToTheMainCard()
    {
        const Asset a = formCard(3, QStringLiteral("A"), -10, 9000);
        const Asset b = formCard(4, QStringLiteral("B"), -10, -1, 3);
        QVERIFY(AssetDao().insertOrReplace(a).ok());
        QVERIFY(AssetDao().insertOrReplace(b).ok());
        SubmitAssetCommonOptions options;
        options.editAsset = formCard(5, QStringLiteral("C"), 0, 100);
        FormUnderTest f(options);
        f.form.setSharedAsset(b);
        QCOMPARE(f.form.sharedAsset()->assetId, qint64(3));
        QVERIFY(!f.form.creditLimit());
        // Typing a limit drops the card again.
        f.form.setCreditLimit(200);
        QVERIFY(!f.form.sharedAsset());
        // A main card that is gone leaves neither.
        QVERIFY(AssetDao().deleteById(3).ok());
        // Card 4 still points at card 3, which has just been deleted, so no main card can be
        // found. The pick nevertheless clears the limit of 200 typed before, leaving the form with
        // neither.
        f.form.setSharedAsset(b);
        QVERIFY(!f.form.sharedAsset());
        QVERIFY(!f.form.creditLimit());
    }

    // Looks at sharing from the other end: card 4 names the edited card 5 in its shareid. The
    // answer stays false until checkSharedByOthers has been called, so code that relies on it must
    // run the check first.
    void sharedByOthersIsFound()
    {
        QVERIFY(AssetDao().insertOrReplace(formCard(4, QStringLiteral("B"), -10, -1, 5)).ok());
        SubmitAssetCommonOptions options;
        options.editAsset = formCard(5, QStringLiteral("C"), 0, 100);
        FormUnderTest f(options);
        QVERIFY(!f.form.sharedByOthers());
        f.form.checkSharedByOthers();
        QVERIFY(f.form.sharedByOthers());
    }

    // The currency comes from the edited asset and must survive a save that changes just the name.
    // Replacing it with a default would turn 50 dollars into 50 of another currency.
    void editKeepsItsCurrencyWithMultiCurrencyOff()
    {
        Asset usd = formCash(9, QStringLiteral("Dollars"), 50);
        usd.currency = QStringLiteral("USD");
        serverHas(usd);
        SubmitAssetCommonOptions options;
        options.editAsset = usd;
        FormUnderTest f(options);
        QCOMPARE(f.form.currency, QStringLiteral("USD"));
        f.form.name = QStringLiteral("Greenbacks");
        f.form.save();
        QTRY_COMPARE(m_submit->calls().size(), 1);
        QCOMPARE(sentAsset(m_submit->calls().at(0)).value(QStringLiteral("currency")).toString(),
                 QStringLiteral("USD"));
    }

    // The form is opened on a card with a limit, statement day and repayment day. After the switch
    // to a cash type none of these may reach the server, even though the opener's asset still has
    // them.
    void typeChangeToCashDropsCreditData()
    {
        const Asset card = formCard(7, QStringLiteral("Visa"), -100);
        serverHas(card);
        SubmitAssetCommonOptions options;
        options.editAsset = card;
        FormUnderTest f(options);
        f.form.loadTotalInstall();
        f.form.setAssetType(cashType(), std::nullopt);
        f.form.save();
        QTRY_COMPARE(m_submit->calls().size(), 1);
        const QJsonObject sent = sentAsset(m_submit->calls().at(0));
        QCOMPARE(sent.value(QStringLiteral("type")).toInt(), Asset::kTypeCash);
        QVERIFY(sent.value(QStringLiteral("credit")).isNull() || !sent.contains(QStringLiteral("credit")));
    }

    // Three icons compete here: mine.png on the asset, coins.png on the type and gold.png on the
    // picked entry. The picked entry beats the other two, and without a pick the asset keeps its
    // own.
    void coinIcon_data()
    {
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("icon");
        QTest::newRow("a picked icon") << true << "gold.png";
        QTest::newRow("an edit without a pick keeps its icon") << false << "mine.png";
    }
    void coinIcon()
    {
        QFETCH(bool, picked);
        QFETCH(QString, icon);
        Asset coins = formCash(9, QStringLiteral("Coins"), 5);
        coins.type = Asset::kTypeInvest;
        coins.stype = 46;
        coins.icon = QStringLiteral("mine.png");
        coins.color = QStringLiteral("#aaaaaa");
        serverHas(coins);
        SubmitAssetCommonOptions options;
        options.editAsset = coins;
        FormUnderTest f(options);
        if (picked) {
            AssetType type;
            type.name = QStringLiteral("Coins");
            type.type = Asset::kTypeInvest;
            type.stype = 46;
            type.icon = QStringLiteral("coins.png");
            Bank gold;
            gold.name = QStringLiteral("Gold");
            gold.icon = QStringLiteral("gold.png");
            gold.c = QStringLiteral("#ffd700");
            gold.type = QStringLiteral("coin");
            f.form.setAssetType(type, gold);
        }
        f.form.name = QStringLiteral("Coins!");
        f.form.save();
        QTRY_COMPARE(m_submit->calls().size(), 1);
        const QJsonObject sent = sentAsset(m_submit->calls().at(0));
        QCOMPARE(sent.value(QStringLiteral("icon")).toString(), icon);
    }

    // Before initAssetType the form knows just the asset's type number, so typeText gives the
    // general type name. Afterwards it has the catalogue entry and the bank, and the bank's name
    // is shown instead.
    void initAssetTypeFindsCatalogueEntryAndBank()
    {
        AssetType entry;
        entry.name = QStringLiteral("Credit card");
        entry.type = Asset::kTypeCredit;
        entry.stype = 21;
        entry.icon = QStringLiteral("cc.png");
        // A catalogue list mixes headings, which have a name but no type, with real entries. The
        // lookup has to pass over the heading to reach the credit card entry.
        AssetTypeWrapper heading;
        heading.name = QStringLiteral("Credit");
        AssetTypeWrapper kind;
        kind.name = entry.name;
        kind.type = entry;
        QVERIFY(AssetTypeDao().saveAll({heading, kind}, true).ok());
        Bank icbc;
        icbc.name = QStringLiteral("ICBC");
        // This is the icon formCard gives its assets, and nothing else in the test links the card
        // named Visa to this bank.
        icbc.icon = QStringLiteral("cash.png");
        QVERIFY(BankDao().saveAll({icbc}, true).ok());
        SubmitAssetCommonOptions options;
        options.editAsset = formCard(7, QStringLiteral("Visa"), -100);
        FormUnderTest f(options);
        QCOMPARE(f.form.typeText(), AssetType::getTypeName(Asset::kTypeCredit));
        f.form.initAssetType();
        QCOMPARE(f.form.assetType().name, std::optional<QString>(QStringLiteral("Credit card")));
        QVERIFY(f.form.bank());
        QCOMPARE(f.form.typeText(), QStringLiteral("ICBC"));
    }

    // The form must work on its own copy until the server accepts the change. After a refused
    // request the asset held in the state and the row in the database both still have the old
    // name.
    void failedSaveLeavesTheOpenersAsset()
    {
        const Asset purse = formCash(9, QStringLiteral("Purse"), 50);
        serverHas(purse);
        m_submit->failWith(1001);
        SubmitAssetCommonOptions options;
        options.editAsset = purse;
        FormUnderTest f(options);
        f.form.name = QStringLiteral("Other");
        f.form.save();
        QTRY_COMPARE(m_submit->calls().size(), 1);
        // The call is recorded before its reply has been handled, so the end of the busy state is
        // what tells that the failure was processed. Only then do the checks below mean anything.
        QTRY_VERIFY(!f.form.isBusy());
        QCOMPARE(f.state.options().editAsset->name, QStringLiteral("Purse"));
        QCOMPARE(AssetDao().findById(9).value()->name, QStringLiteral("Purse"));
    }

    // The difference is new minus old, so 75.25 - 50 = 25.25 is income (kind 1) and 80.5 - 100 =
    // -19.50 is spending (kind 0). Spending keeps the remembered flags as they are, here 3. Income
    // keeps a remembered 1 but turns both 2 and 3 into 0, so this is not a matter of masking out
    // one bit.
    void diffState_data()
    {
        QTest::addColumn<double>("oldBalance");
        QTest::addColumn<double>("newBalance");
        QTest::addColumn<int>("rememberedFlags");
        QTest::addColumn<QString>("diff");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("remark");
        QTest::newRow("a rise is income")
            << 50.0 << 75.25 << 0 << "25.25" << 1 << 0 << "Balance adjustment (50.00 ~ 75.25)";
        QTest::newRow("a fall is spending")
            << 100.0 << 80.5 << 3 << "-19.50" << 0 << 3 << "Balance adjustment (100.00 ~ 80.50)";
        QTest::newRow("income drops a budget flag")
            << -200.0 << 0.0 << 2 << "200.00" << 1 << 0 << "Balance adjustment (-200.00 ~ 0.00)";
        QTest::newRow("income keeps the count flag")
            << 0.0 << 5.0 << 1 << "5.00" << 1 << 1 << "Balance adjustment (0.00 ~ 5.00)";
        QTest::newRow("income drops both flags")
            << 0.0 << 5.0 << 3 << "5.00" << 1 << 0 << "Balance adjustment (0.00 ~ 5.00)";
    }
    void diffState()
    {
        QFETCH(double, oldBalance);
        QFETCH(double, newBalance);
        QFETCH(int, rememberedFlags);
        QFETCH(QString, diff);
        QFETCH(int, kind);
        QFETCH(int, flags);
        QFETCH(QString, remark);
        KV::saveUserInt(QStringLiteral("last_billflag"), rememberedFlags);
        // The constructor takes the new balance first, the reverse of the column order above. The
        // remembered flags must be stored before this line for the state to start from them.
        AssetDiffState state(newBalance, oldBalance);
        QCOMPARE(formatMoney(state.difference()), diff);
        QCOMPARE(state.billKind(), kind);
        QCOMPARE(state.billFlags(), flags);
        QCOMPARE(state.defaultRemark(), remark);
    }

    // Going from 100 to 80 is spending, so the category is remembered under last_category0, the
    // key ending in the bill kind. The first confirm has no category and a blank remark: it
    // returns -1, leaves the remark out of the JSON and does not store a category. The second
    // trims the remark and stores both 31 and the flags 2.
    void diffConfirmRemembersChoices()
    {
        KV::saveUserInt(QStringLiteral("last_billflag"), 1);
        AssetDiffState state(80, 100);
        const AssetDiffParams none = state.confirm(QStringLiteral("   "));
        QCOMPARE(none.cateid, qint64(-1));
        QCOMPARE(none.billflag, 1);
        QVERIFY(!none.toJson().contains(QStringLiteral("remark")));
        QCOMPARE(KV::getUserInt(QStringLiteral("last_category0"), -1), qint64(-1));
        Category food;
        food.id = 31;
        food.name = QStringLiteral("Food");
        state.setCategory(food, Book::newDefaultBook());
        state.setBillFlags(2);
        const AssetDiffParams chosen = state.confirm(QStringLiteral(" fix "));
        QCOMPARE(chosen.cateid, qint64(31));
        QCOMPARE(chosen.remark, QStringLiteral("fix"));
        QCOMPARE(KV::getUserInt(QStringLiteral("last_category0"), -1), qint64(31));
        QCOMPARE(KV::getUserInt(QStringLiteral("last_billflag"), -1), qint64(2));
    }

    // A remembered category id may lead into a book of another user. Here 40 belongs to book 55 of
    // user 77, and since 0 to 10 is income it is read from last_category1. The state must then
    // fall back to the book with id -1 and must not offer category 40.
    void diffCategoryOfAnotherUsersBookFallsBack()
    {
        Book theirs(55, QStringLiteral("77"));
        theirs.name = QStringLiteral("Theirs");
        QVERIFY(BookDao().insertOrReplace(theirs).ok());
        Category c;
        c.id = 40;
        c.name = QStringLiteral("Salary");
        c.type = 1;
        c.bookId = 55;
        c.userid = QStringLiteral("77");
        QVERIFY(CategoryDao().insertOrReplace(c).ok());
        KV::saveUserInt(QStringLiteral("last_category1"), 40);
        AssetDiffState state(10, 0);
        state.loadInitData();
        QVERIFY(state.book());
        QCOMPARE(state.book()->bookid, qint64(-1));
        QVERIFY(!state.category() || state.category()->id != std::optional<qint64>(40));
    }

    // The form treats a callback as a decision to save, so leaving the page or cancelling the
    // question must not call it. Confirming that no bill is wanted does call it, but with nullopt.
    void diffPageCallsBackOnlyOnAChoice_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("withParams");
        QTest::newRow("generate") << "generate" << 1 << true;
        QTest::newRow("do not generate, confirmed") << "skip-confirm" << 1 << false;
        QTest::newRow("do not generate, cancelled") << "skip-cancel" << 0 << false;
        QTest::newRow("left") << "back" << 0 << false;
    }
    void diffPageCallsBackOnlyOnAChoice()
    {
        QFETCH(QString, action);
        QFETCH(int, calls);
        QFETCH(bool, withParams);
        auto* root = new QWidget;
        PageHost host(root, {400, 860});
        int called = 0;
        std::optional<AssetDiffParams> got;
        QPointer<AssetDiffPage> page = AssetDiffPage::show(
            root,
            [&](const std::optional<AssetDiffParams>& p) {
                ++called;
                got = p;
            },
            75.25, 50);
        QVERIFY(page);
        QCOMPARE(page->remarkItem()->text(), QStringLiteral("Balance adjustment (50.00 ~ 75.25)"));
        // The remark is available as soon as the page is shown, while the rows are filled in
        // later, hence the retry here.
        QTRY_COMPARE(page->rowText(QStringLiteral("diff")), QStringLiteral("25.25"));
        QCOMPARE(page->rowText(QStringLiteral("type")), S::income());
        if (action == QLatin1String("generate")) {
            page->generate();
        } else if (action.startsWith(QLatin1String("skip"))) {
            page->skipGenerate();
            ZVDialogReact* dialog = nullptr;
            // The dialog is not there as soon as skipGenerate returns, so it is looked up again on
            // each retry. Checking that the top overlay is a DialogOverlay avoids searching for
            // buttons in some other overlay.
            QTRY_VERIFY((dialog = qobject_cast<DialogOverlay*>(ModalOverlay::topOf(root))
                                      ? ModalOverlay::topOf(root)->findChild<ZVDialogReact*>()
                                      : nullptr));
            QTest::mouseClick(action.endsWith(QLatin1String("confirm"))
                                  ? static_cast<QWidget*>(dialog->confirmButton())
                                  : static_cast<QWidget*>(dialog->cancelButton()),
                              Qt::LeftButton);
        } else {
            PageNavigator::maybePop(page);
        }
        // Gives a late callback time to arrive, which matters most for the rows that expect none.
        QTest::qWait(50);
        QCOMPARE(called, calls);
        if (calls == 1) {
            QCOMPARE(got.has_value(), withParams);
            // QPointer turns null when the page is deleted, so this checks that the page closes
            // itself after a choice. After a cancelled question it has to stay open.
            QTRY_VERIFY(!page);
        }
        if (action == QLatin1String("skip-cancel"))
            QVERIFY(page);
    }

    // A plain number is a fixed day of the month (mode 0) and a number followed by d counts days
    // after (mode 1), so 25 gives day 25 and 3d gives 3 days. A missing and an empty text both
    // start in mode 0 with day 0. The older -1 is kept as -1, which matches no day.
    void payDateSheetStart_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("day");
        QTest::newRow("fixed day") << std::optional<QString>(QStringLiteral("25")) << 0 << 25;
        QTest::newRow("days after") << std::optional<QString>(QStringLiteral("3d")) << 1 << 3;
        QTest::newRow("none") << std::optional<QString>() << 0 << 0;
        QTest::newRow("empty") << std::optional<QString>(QString()) << 0 << 0;
        QTest::newRow("older -1 highlights nothing")
            << std::optional<QString>(QStringLiteral("-1")) << 0 << -1;
    }
    void payDateSheetStart()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(int, mode);
        QFETCH(int, day);
        SetCreditPayDateSheet sheet(text, {});
        QCOMPARE(sheet.mode(), mode);
        QCOMPARE(sheet.highlightedDay(), day);
        QCOMPARE(sheet.days()->selectedDay(), day);
        QCOMPARE(sheet.segment()->selectedIndex(), mode);
    }

    void payDateSheetModeChangeAndPick()
    {
        QString chosen;
        auto* sheet = new SetCreditPayDateSheet(QStringLiteral("25"), [&](const QString& t) { chosen = t; });
        PageHost host(sheet, {400, 860});
        sheet->setMode(1);
        // A day chosen in one mode has a different meaning in the other, so the 25 is dropped on
        // the switch. The sheet knows this at once, but its day grid follows later and is
        // therefore polled.
        QCOMPARE(sheet->highlightedDay(), 0);
        QTRY_COMPARE(sheet->days()->selectedDay(), 0);
        sheet->days()->tapDay(31);
        // The pick is reported in the same text form the sheet reads: 31 tapped in mode 1 comes
        // back as 31d.
        QCOMPARE(chosen, QStringLiteral("31d"));
    }

    void editorRowsFollowTheType()
    {
        auto f = std::unique_ptr<SubmitAssetCommonWidget>();
        auto* root = new QWidget;
        PageHost host(root, {400, 860});
        const Asset card = formCard(7, QStringLiteral("Visa"), -100);
        serverHas(card);
        QVERIFY(InstallmentDao().insertOrReplace(plan(1, 7, 200, 50)).ok());
        SubmitAssetCommonOptions options;
        options.editAsset = card;
        SubmitAssetCommonWidget* editor = SubmitAssetCommonWidget::show(root, options);
        QVERIFY(editor);
        QCOMPARE(editor->title(), S::asset_submit_edit());
        // The installment row appears once the debt has been read, and the balance then shows -100
        // - 250 = -350. Checking the balance before this wait could still see -100.
        QTRY_VERIFY(editor->row(QStringLiteral("installment")));
        QCOMPARE(editor->balanceItem()->text(), QStringLiteral("-350"));
        QVERIFY(editor->row(QStringLiteral("limit")));
        QVERIFY(editor->row(QStringLiteral("stateDate")));
        QVERIFY(editor->row(QStringLiteral("payDate")));
        QLabel* installment = nullptr;
        // The row is searched for its amount by text because it has no accessor of its own here.
        // It uses the display format with two decimals, unlike the balance field.
        for (QLabel* label : editor->row(QStringLiteral("installment"))->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("-250.00"))
                installment = label;
        QVERIFY(installment);
        editor->form()->setAssetType(cashType(), std::nullopt);
        // Rows are rebuilt after the type change, not during it. Once the limit row is gone the
        // others can be checked directly.
        QTRY_VERIFY(!editor->row(QStringLiteral("limit")));
        QVERIFY(!editor->row(QStringLiteral("stateDate")));
        QVERIFY(editor->row(QStringLiteral("currency")));
        QVERIFY(editor->row(QStringLiteral("incount")));
    }

    /// The debt is read again (a plan was added) and a row's action stores
    /// the form's texts before the rows show the new balance: the new
    /// balance stays, shown and kept for the save.
    void reloadedBalanceSurvivesAnActionBeforeTheRowsCatchUp_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("limit choice") << QStringLiteral("limit");
        QTest::newRow("statement date") << QStringLiteral("stateDate");
        QTest::newRow("repayment date") << QStringLiteral("payDate");
        QTest::newRow("currency") << QStringLiteral("currency");
    }

    void reloadedBalanceSurvivesAnActionBeforeTheRowsCatchUp()
    {
        QFETCH(QString, action);
        auto* root = new QWidget;
        PageHost host(root, {400, 860});
        const Asset card = formCard(7, QStringLiteral("Visa"), -100);
        serverHas(card);
        SubmitAssetCommonOptions options;
        options.editAsset = card;
        SubmitAssetCommonWidget* editor = SubmitAssetCommonWidget::show(root, options);
        QVERIFY(editor);
        QTRY_COMPARE(editor->balanceItem()->text(), QStringLiteral("-100"));
        QVERIFY(InstallmentDao().insertOrReplace(plan(1, 7, 200, 50)).ok());
        // From here until the rows are rebuilt the form holds -350 while the field still shows
        // -100. The action below must run inside that gap, so do not add a wait or anything else
        // that processes events in between.
        editor->form()->loadTotalInstall();
        QCOMPARE(editor->form()->balance, QStringLiteral("-350"));
        if (action == QStringLiteral("limit"))
            editor->onLimitTap();
        else if (action == QStringLiteral("stateDate"))
            editor->chooseStateDate();
        else if (action == QStringLiteral("payDate"))
            editor->choosePayDate();
        else
            editor->onClickCurrency();
        // Had the action copied the field into the form regardless, the balance would be back at
        // -100 here and the next save would lose the debt of 250.
        QCOMPARE(editor->form()->balance, QStringLiteral("-350"));
        // The installment row shows that the rows have caught up. The field and the form must now
        // agree on -350.
        QTRY_VERIFY(editor->row(QStringLiteral("installment")));
        QCOMPARE(editor->balanceItem()->text(), QStringLiteral("-350"));
        QCOMPARE(editor->form()->balance, QStringLiteral("-350"));
    }

    /// What the user types is what the form keeps once the rows are current.
    void typedBalanceIsStoredByAnAction()
    {
        auto* root = new QWidget;
        PageHost host(root, {400, 860});
        const Asset card = formCard(7, QStringLiteral("Visa"), -100);
        serverHas(card);
        SubmitAssetCommonOptions options;
        options.editAsset = card;
        SubmitAssetCommonWidget* editor = SubmitAssetCommonWidget::show(root, options);
        QVERIFY(editor);
        QTRY_COMPARE(editor->balanceItem()->text(), QStringLiteral("-100"));
        // The opposite of the test above: the rows are current, so the field is what counts and
        // the action has to store it. The text is kept as typed, not rewritten to -75.50.
        editor->balanceItem()->setText(QStringLiteral("-75.5"));
        editor->onLimitTap();
        QCOMPARE(editor->form()->balance, QStringLiteral("-75.5"));
    }
};

// The moc include that follows is needed because the class with Q_OBJECT is defined in this source
// file and not in a header.
ZV_TEST_MAIN(TestAssetEditorForm)
#include "tst_asset_editor_form.moc"
