/*
 * Saves assets through the editor's state object against a local test server, then looks at what
 * reached the database, the event bus and the screen. The fixture supplies the signed-in user, the
 * database and the server, and the submit service answers on that server, so it is built after the
 * fixture and dropped before it. The save tests follow one path: request, checked reply, stored
 * rows, events, close signal. The others build the editor, its limit row, the shared limit sheet
 * and the hint directly and check their texts, sizes and closing.
 */
#include "core/event_bus.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "db/user_log_dao.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/credit_info.h"
#include "net/catcher/start_task.h"
#include "support/asset_screen_fixture.h"
#include "server/asset_submit_service.h"
#include "support/page_host.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/asset/credit/sharelimit/shared_limit_asset_list_sheet.h"
#include "ui/asset/diff/asset_diff_hint_widget.h"
#include "ui/asset/submit/set_credit_limit_widget.h"
#include "ui/asset/submit/submit_asset_common_widget.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/zv_simple_dialog_option.h"
#include "ui/kit/zv_simple_dialog_option_cancel.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// The fixture signs in as this user and the assets and bills belong to it, so a reply carrying
// another user id can be told apart.
const QString kSubmitUser = QStringLiteral("42");

// The plain asset the tests start from. An id of -1 stands for one that has not been saved yet.
Asset cashAsset(qint64 id, const QString& name, double money)
{
    Asset a(kSubmitUser);
    a.assetId = id;
    a.name = name;
    a.icon = QString();
    a.money = money;
    a.type = Asset::kTypeCash;
    a.stype = 11;
    return a;
}

// Turns a cash asset into a credit card. The balance is -10 times the id, so card 3 stands at -30,
// and the creation time rises with the id. A limit of -1 means none is set; `shareid` is the id of
// the card whose limit this one shares.
Asset card(qint64 id, const QString& name, double limit, std::optional<qint64> shareid = std::nullopt)
{
    Asset a = cashAsset(id, name, -10.0 * double(id));
    a.type = Asset::kTypeCredit;
    a.stype = 21;
    a.createtime = id;
    CreditInfo credit;
    credit.limit = limit;
    credit.shareid = shareid;
    a.creditInfo = credit;
    return a;
}

// A bill whose description holds the asset's name, the text a rename has to rewrite.
Bill billOf(qint64 id, qint64 assetId, const QString& desc)
{
    Bill b;
    b.id = id;
    b.userid = kSubmitUser;
    b.type = Bill::kSpend;
    b.money = 3;
    b.time = 1700000000;
    b.assetid = assetId;
    b.descinfo = desc;
    return b;
}

/// Runs a save to its end (tests only: this runs the event loop).
bool runSubmit(SubmitAssetCommonState& state, const Asset& asset,
               std::optional<AssetDiffParams> diff = std::nullopt, bool nameChanged = false,
               const QString& oldName = QString())
{
    // The log row is prepared before the save, with 0 as the old value and the bill flag taken
    // from whether `diff` is given. It lives until `waitFor` has returned, so the coroutine can
    // use it throughout.
    const UserLog log = UserLog::newAssetDiffLog(asset.name, asset.assetId, 0, asset.money, diff.has_value());
    return QCoro::waitFor(state.submitAsset(asset, diff, nameChanged, oldName, log));
}

} // namespace

// Lets the optional values travel through test data columns. The macro has to stand at global
// scope and before the first use of these types.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<zv::Asset>)

class TestSubmitAssetCommon : public QObject
{
    Q_OBJECT

private:
    // Owns the server that `m_submit` answers on, so it must outlive it. The declaration order
    // gives the same result if `cleanup` does not run.
    std::unique_ptr<AssetScreenFixture> m_fixture;
    std::unique_ptr<AssetSubmitService> m_submit;
    // Names of the events heard, in order of arrival, so that a test can check order as well as
    // number.
    QStringList m_events;

    // The name is captured by value because the listener lives longer than this call.
    void listen(const QString& name)
    {
        EventBus::eventBus().addListener(name, [this, name](const QVariant&) { m_events << name; });
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<AssetScreenFixture>(kSubmitUser, QStringLiteral("submit_asset"));
        // Stops here if the fixture could not be set up, before its server is used.
        QVERIFY(m_fixture->ready);
        m_submit = std::make_unique<AssetSubmitService>(m_fixture->api->server);
        // Qt Test runs all test functions on one object, so names from the test before would still
        // be in the list.
        m_events.clear();
        listen(QStringLiteral("bill.add"));
        listen(QStringLiteral("asset.submit"));
    }
    void cleanup()
    {
        m_submit.reset();
        m_fixture.reset();
    }

    void newAssetIsStoredWithOneLogRow()
    {
        SubmitAssetCommonState state(SubmitAssetCommonOptions{});
        QSignalSpy closed(&state, &SubmitAssetCommonState::closeRequested);
        Asset wallet = cashAsset(-1, QStringLiteral("Wallet"), 250);
        QVERIFY(runSubmit(state, wallet));
        QCOMPARE(m_submit->calls().size(), 1);
        // Without a correction the field is left out altogether, not sent empty.
        QVERIFY(!m_submit->calls().at(0).hasField(QStringLiteral("diffparams")));
        // The asset was sent with id -1 and is found under 1000, the id from the server's reply:
        // what is stored is the reply and not the form.
        const std::optional<Asset> stored = AssetDao().findById(1000).value();
        QVERIFY(stored);
        QCOMPARE(stored->name, QStringLiteral("Wallet"));
        QCOMPARE(stored->money, 250.0);
        const QList<UserLog> logs = UserLogDao().listAll().value();
        QCOMPARE(logs.size(), 1);
        QCOMPARE(logs.at(0).tag, std::optional<QString>(QStringLiteral("AssetDiff")));
        // The log still says "ass-1", that is "ass" followed by the id -1, because it was written
        // up before the server gave out an id.
        QCOMPARE(logs.at(0).message,
                 QStringLiteral("name=Wallet;id=ass-1;oldValue=0.0;newValue=250.0;generateDiffBill=false"));
        // Exactly one event: with no correction there is no bill to announce.
        QCOMPARE(m_events, QStringList{"asset.submit"});
        QCOMPARE(closed.size(), 1);
        // The flag stays set: the editor is closing.
        QVERIFY(state.isSaving());
    }

    void correctionBillIsStoredBeforeTheAsset()
    {
        const Asset old = cashAsset(7, QStringLiteral("Purse"), 50);
        QVERIFY(AssetDao().insertOrReplace(old).ok());
        // The server needs its own copy of the old asset, as the stored row alone would leave it
        // nothing to edit.
        m_submit->setAsset(kSubmitUser, old.toJson());
        SubmitAssetCommonOptions options;
        options.editAsset = old;
        SubmitAssetCommonState state(options);
        Asset edited = old;
        edited.money = 75.25;
        // Raising 50 to 75.25 with a correction asks for a bill over the gap of 25.25. The money
        // went up, so it is income.
        QVERIFY(runSubmit(state, edited, AssetDiffParams{12, 2, QStringLiteral("fix")}));
        const QJsonObject params =
            QJsonDocument::fromJson(m_submit->calls().at(0).field(QStringLiteral("diffparams")).toUtf8())
                .object();
        QCOMPARE(params.value(QStringLiteral("cateid")).toInt(), 12);
        QCOMPARE(params.value(QStringLiteral("billflag")).toInt(), 2);
        QCOMPARE(params.value(QStringLiteral("remark")).toString(), QStringLiteral("fix"));
        // Listeners to the bill hear of it before the asset's own event.
        QCOMPARE(m_events, (QStringList{"bill.add", "asset.submit"}));
        const std::optional<Bill> bill = BillDao().findById(5000).value();
        QVERIFY(bill);
        QCOMPARE(bill->type, Bill::kIncome);
        QCOMPARE(bill->money, 25.25);
        QCOMPARE(AssetDao().findById(7).value()->money, 75.25);
        QCOMPARE(UserLogDao().listAll().value().size(), 1);
    }

    void renameRewritesBillsOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("nameChanged");
        QTest::addColumn<QString>("desc");
        // The flag decides, and the second row is the counter-check: a save without it leaves the
        // description alone.
        QTest::newRow("renamed") << true << QStringLiteral("Savings");
        QTest::newRow("same name") << false << QStringLiteral("Purse");
    }
    void renameRewritesBillsOnlyWhenAsked()
    {
        QFETCH(bool, nameChanged);
        QFETCH(QString, desc);
        const Asset old = cashAsset(7, QStringLiteral("Purse"), 50);
        QVERIFY(AssetDao().insertOrReplace(old).ok());
        QVERIFY(BillDao().insertOrReplace(billOf(900, 7, QStringLiteral("Purse"))).ok());
        m_submit->setAsset(kSubmitUser, old.toJson());
        // The bills are renamed before "asset.submit" reaches anyone.
        QString seenAtSubmit;
        // Looks at the bill while the event is being delivered, which shows what any other
        // listener would find in the database at that moment.
        EventBus::eventBus().addListener(QStringLiteral("asset.submit"), [&](const QVariant&) {
            seenAtSubmit = BillDao().findById(900).value()->descinfo.value_or(QString());
        });
        SubmitAssetCommonOptions options;
        options.editAsset = old;
        SubmitAssetCommonState state(options);
        Asset edited = old;
        if (nameChanged)
            edited.name = QStringLiteral("Savings");
        // The flag and the old name are handed over separately; the save is told about a rename.
        QVERIFY(runSubmit(state, edited, std::nullopt, nameChanged, old.name));
        // The first check covers the moment of the event, the second the state after the save. A
        // rename done too late would pass only the second.
        QCOMPARE(seenAtSubmit, desc);
        QCOMPARE(BillDao().findById(900).value()->descinfo, std::optional<QString>(desc));
    }

    void failedReplyChangesNothing_data()
    {
        QTest::addColumn<int>("failCode");
        QTest::addColumn<QString>("tamper");
        // Either the server refuses with a code, or it accepts and the reply is altered on the way
        // back, so that user or id no longer match the asset sent.
        QTest::newRow("server refusal") << 1001 << QString();
        QTest::newRow("another user's asset") << 0 << QStringLiteral("user");
        QTest::newRow("another asset id") << 0 << QStringLiteral("id");
    }
    void failedReplyChangesNothing()
    {
        QFETCH(int, failCode);
        QFETCH(QString, tamper);
        const Asset old = cashAsset(7, QStringLiteral("Purse"), 50);
        QVERIFY(AssetDao().insertOrReplace(old).ok());
        m_submit->setAsset(kSubmitUser, old.toJson());
        m_submit->failWith(failCode);
        // Only one field of the reply is replaced; the rest stays as a good reply would have it.
        if (tamper == QLatin1String("user"))
            m_submit->tamperAsset = [](QJsonObject& a) {
                a.insert(QStringLiteral("userid"), QStringLiteral("77"));
            };
        if (tamper == QLatin1String("id"))
            m_submit->tamperAsset = [](QJsonObject& a) { a.insert(QStringLiteral("id"), 8); };
        SubmitAssetCommonOptions options;
        options.editAsset = old;
        SubmitAssetCommonState state(options);
        QSignalSpy closed(&state, &SubmitAssetCommonState::closeRequested);
        QSignalSpy saving(&state, &SubmitAssetCommonState::savingChanged);
        Asset edited = old;
        edited.money = 80;
        // A correction is asked for on purpose. Otherwise the check further down that no bill was
        // stored would prove nothing.
        QVERIFY(!runSubmit(state, edited, AssetDiffParams{}));
        // The request did go out, so it is the reply that was turned down.
        QCOMPARE(m_submit->calls().size(), 1);
        QVERIFY(!state.isSaving());
        // Once on and once off: the editor can be used again and stays open for another try.
        QCOMPARE(saving.size(), 2);
        QCOMPARE(closed.size(), 0);
        QCOMPARE(AssetDao().findById(7).value()->money, 50.0);
        // The row under the foreign id must not appear either, next to the old asset keeping its
        // 50.
        QVERIFY(AssetDao().findById(8).value() == std::nullopt);
        QVERIFY(UserLogDao().listAll().value().isEmpty());
        QVERIFY(BillDao().listAll().value().isEmpty());
        QVERIFY(m_events.isEmpty());
        QVERIFY(!m_fixture->api->toasts.texts().isEmpty());
    }

    void secondSaveWhileSavingSendsNothing()
    {
        // The late reply holds the first save open long enough for the second to meet it.
        m_submit->delay(300);
        SubmitAssetCommonState state(SubmitAssetCommonOptions{});
        const Asset wallet = cashAsset(-1, QStringLiteral("Wallet"), 1);
        const UserLog log = UserLog::newAssetDiffLog(wallet, 0, 1, false);
        bool firstDone = false;
        // The coroutine takes its values as parameters: a lambda's captures
        // would be gone before it resumes.
        startTask([](SubmitAssetCommonState* s, Asset w, UserLog l, bool* done) -> QCoro::Task<void> {
            QCoro::Task<bool> t = s->submitAsset(w, std::nullopt, false, QString(), l);
            *done = co_await std::move(t);
        }(&state, wallet, log, &firstDone));
        QVERIFY(state.isSaving());
        // The second save ends with false while the first is still under way, and must not disturb
        // it.
        QVERIFY(!QCoro::waitFor(state.submitAsset(wallet, std::nullopt, false, QString(), log)));
        // The first save has to finish before the counts mean anything; one request and one log
        // row are then left from two attempts.
        QTRY_VERIFY(firstDone);
        QCOMPARE(m_submit->calls().size(), 1);
        QCOMPARE(UserLogDao().listAll().value().size(), 1);
    }

    void signedOutSendsNothing()
    {
        // Signed out, the save fails before any request. The saving flag must not stay set, and
        // the user is told by a toast.
        m_fixture->signOut();
        SubmitAssetCommonState state(SubmitAssetCommonOptions{});
        QVERIFY(!runSubmit(state, cashAsset(-1, QStringLiteral("Wallet"), 1)));
        QVERIFY(m_submit->calls().isEmpty());
        QVERIFY(!state.isSaving());
        QVERIFY(!m_fixture->api->toasts.texts().isEmpty());
    }

    void showIsADialogOnlyOnDesktop_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("dialog");
        // Of the three window sizes only the widest counts as desktop. The tablet gets a full page
        // like the phone.
        QTest::newRow("desktop") << QSize(1280, 800) << true;
        QTest::newRow("tablet") << QSize(820, 1180) << false;
        QTest::newRow("phone") << QSize(400, 860) << false;
    }
    void showIsADialogOnlyOnDesktop()
    {
        QFETCH(QSize, window);
        QFETCH(bool, dialog);
        auto* root = new QWidget;
        PageHost host(root, window);
        SubmitAssetCommonOptions options;
        AssetType type;
        type.name = QStringLiteral("Wallet");
        type.type = 1;
        type.stype = 11;
        options.assetType = type;
        SubmitAssetCommonWidget* editor = SubmitAssetCommonWidget::show(root, options);
        QVERIFY(editor);
        // For a new asset the title carries the name of the chosen type.
        QCOMPARE(editor->title(), S::asset_submit_create() + QStringLiteral("-Wallet"));
        QCOMPARE(qobject_cast<DialogOverlay*>(ModalOverlay::topOf(root)) != nullptr, dialog);
        PageNavigator* nav = PageNavigator::of(root);
        // A dialog lies over the page and leaves the depth at 1, while a page is pushed and makes
        // it 2.
        QCOMPARE(nav->depth(), dialog ? 1 : 2);
        // A successful save closes it either way.
        QPointer<SubmitAssetCommonWidget> alive(editor);
        // The signal is sent by hand, so closing is tested without a save. The guarded pointer
        // turns null once the editor is deleted, and the depth is back at 1 either way.
        emit editor->state()->closeRequested();
        QTRY_VERIFY(!alive);
        QCOMPARE(nav->depth(), 1);
    }

    void editTitle()
    {
        SubmitAssetCommonOptions options;
        options.editAsset = cashAsset(7, QStringLiteral("Purse"), 50);
        // Created without a parent or a window, so the test owns it. When editing, the title does
        // not take up the asset's name.
        std::unique_ptr<SubmitAssetCommonWidget> editor(BasePage::create<SubmitAssetCommonWidget>(options));
        QVERIFY(editor->isEdit());
        QCOMPARE(editor->title(), S::asset_submit_edit());
    }

    void creditDatesShowWholeOnAPhone_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("payDate");
        // "20d" counts days from the statement and "8" is a fixed day of the month. The longer
        // wording is tried in both languages, as its width depends on the translation.
        QTest::newRow("en, days after the statement") << QStringLiteral("en") << QStringLiteral("20d");
        QTest::newRow("en, fixed day") << QStringLiteral("en") << QStringLiteral("8");
        QTest::newRow("zh, days after the statement") << QStringLiteral("zh") << QStringLiteral("20d");
    }
    void creditDatesShowWholeOnAPhone()
    {
        QFETCH(QString, language);
        QFETCH(QString, payDate);
        const QString before = S::localeName();
        QVERIFY(S::load(AppLocale(language)));
        // The language is global to the process. The guard also runs when a check returns early,
        // and it is declared ahead of the host so that it acts after the host is gone.
        const auto restore = qScopeGuard([before] { S::load(AppLocale(before)); });
        Asset credit = card(9, QStringLiteral("Visa"), 20000);
        credit.creditInfo->statedate = 5;
        credit.creditInfo->paydate2 = payDate;
        auto* root = new QWidget;
        PageHost host(root, QSize(400, 860));
        SubmitAssetCommonOptions options;
        options.editAsset = credit;
        SubmitAssetCommonWidget* editor = SubmitAssetCommonWidget::show(root, options);
        QVERIFY(editor);
        for (const QString& name : {QStringLiteral("payDateText"), QStringLiteral("stateDateText")}) {
            auto* value = editor->findChild<ElidedLabel*>(name);
            QVERIFY2(value, qPrintable(name));
            // The width is known only after the page has been laid out, so this waits for it.
            QTRY_VERIFY(value->isVisible() && value->width() > 0);
            // The label keeps its full text apart from what it paints; the two differ as soon as
            // something is cut off.
            QVERIFY2(value->shownText() == value->text(),
                     qPrintable(QStringLiteral("%1 shown as %2").arg(value->text(), value->shownText())));
            // Its row's title is not cut for it either.
            auto* row = qobject_cast<OptionItem*>(value->parentWidget()->parentWidget());
            // The row is found two levels above the label. If the nesting changes, the cast gives
            // null and the test stops here.
            QVERIFY(row);
            QVERIFY(row->titleLabel()->width() >= row->titleLabel()->minimumSizeHint().width());
            // The room for title and value must not be won by a row wider than the 400 of the
            // window.
            QVERIFY(row->width() <= 400);
        }
        // Ties the text to the display rule; a wrong but short text would also be shown whole.
        QCOMPARE(editor->findChild<ElidedLabel*>(QStringLiteral("payDateText"))->text(),
                 CreditInfo::getPayDateDisplay(payDate));
    }

    void creditLimitRow_data()
    {
        // Each row pairs a card's own limit with the card it shares with, and lists the texts
        // expected from left to right.
        QTest::addColumn<std::optional<double>>("limit");
        QTest::addColumn<std::optional<Asset>>("shared");
        QTest::addColumn<QStringList>("texts");
        const Asset owner = card(3, QStringLiteral("Owner"), 5000);
        const Asset noLimit = card(4, QStringLiteral("Bare"), -1);
        QTest::newRow("own limit") << std::optional<double>(12000) << std::optional<Asset>()
                                   << QStringList{"12000.00"};
        // 0 is a real limit and is shown. Only -1 or no value at all counts as not set.
        QTest::newRow("limit 0 is shown")
            << std::optional<double>(0) << std::optional<Asset>() << QStringList{"0.00"};
        QTest::newRow("-1 and no card: not set")
            << std::optional<double>(-1) << std::optional<Asset>() << QStringList{S::common_not_set()};
        QTest::newRow("no limit and no card: not set")
            << std::optional<double>() << std::optional<Asset>() << QStringList{S::common_not_set()};
        QTest::newRow("sharing card") << std::optional<double>() << std::optional<Asset>(owner)
                                      << QStringList{"Owner", S::account_credit_limit() + ": 5000.00"};
        // The own -1 is left out, because a sharing card is there to show. That card's missing
        // limit reads 0.00 and not as not set.
        QTest::newRow("sharing card without a limit")
            << std::optional<double>(-1) << std::optional<Asset>(noLimit)
            << QStringList{"Bare", S::account_credit_limit() + ": 0.00"};
        // With both present the own limit comes first, followed by the card's name and its limit.
        QTest::newRow("both") << std::optional<double>(10) << std::optional<Asset>(owner)
                              << QStringList{"10.00", "Owner", S::account_credit_limit() + ": 5000.00"};
    }
    void creditLimitRow()
    {
        QFETCH(std::optional<double>, limit);
        QFETCH(std::optional<Asset>, shared);
        QFETCH(QStringList, texts);
        // The row builds its texts in the constructor, so it needs no window to be checked.
        SetCreditLimitWidget row(limit, shared);
        QCOMPARE(row.shownTexts(), texts);
    }

    void limitChoiceHasOneCancelRow()
    {
        auto* root = new QWidget;
        PageHost host(root, QSize(1280, 800));
        SubmitAssetCommonOptions options;
        AssetType type;
        type.name = QStringLiteral("Credit card");
        type.type = 2;
        type.stype = 21;
        options.assetType = type;
        SubmitAssetCommonWidget* editor = SubmitAssetCommonWidget::show(root, options);
        QVERIFY(editor);
        OptionItem* limitRow = nullptr;
        // The row is looked up by its translated title, as the editor has several rows of the same
        // class.
        for (OptionItem* row : editor->findChildren<OptionItem*>()) {
            if (row->titleLabel()->text() == S::account_credit_limit())
                limitRow = row;
        }
        QVERIFY(limitRow);
        limitRow->tap();
        // At this size the editor is a dialog itself. The topmost one must now be the choice, and
        // the check of its rows would fail if it were still the editor.
        auto* dialog = qobject_cast<DialogOverlay*>(ModalOverlay::topOf(root));
        QVERIFY(dialog);
        QStringList rows;
        for (auto* option : dialog->findChildren<ZVSimpleDialogOption*>())
            rows << option->text();
        QCOMPARE(rows, (QStringList{S::credit_limit_option_set(), S::credit_limit_option_share(),
                                    S::common_cancel()}));
        // The list above fixes the texts and their order; this counts by class, so a second cancel
        // row added by the dialog itself would be noticed.
        QCOMPARE(dialog->findChildren<ZVSimpleDialogOptionCancel*>().size(), 1);
    }

    void sharedLimitSheetListsTheGroup()
    {
        QVERIFY(AssetDao().insertOrReplace(card(1, QStringLiteral("Main"), 9000)).ok());
        // Card 2 has no limit of its own and points at card 1, while card 3 neither shares nor is
        // shared.
        QVERIFY(AssetDao().insertOrReplace(card(2, QStringLiteral("Second"), -1, 1)).ok());
        QVERIFY(AssetDao().insertOrReplace(card(3, QStringLiteral("Alone"), 100)).ok());
        // Opened from the sharing card and not from the owner, the sheet still has to list both,
        // with card 1 first.
        auto* sheet = BasePage::create<SharedLimitAssetListSheet>(card(2, QStringLiteral("Second"), -1, 1));
        PageHost host(sheet, {400, 860});
        QTRY_VERIFY(!sheet->isLoading());
        QCOMPARE(sheet->items().size(), 2);
        QCOMPARE(sheet->items().at(0).assetId, qint64(1));
        QCOMPARE(sheet->items().at(1).assetId, qint64(2));
        // The group comes from the stored assets; the asset list is not fetched from the server
        // for it.
        QVERIFY(m_fixture->api->server.requestCount() == 0 ||
                m_fixture->api->server.requestsTo(QStringLiteral("asset/list")).isEmpty());

        // A card without partners is not shown as a group of one: the list is empty and the
        // placeholder takes its place.
        auto* alone = BasePage::create<SharedLimitAssetListSheet>(card(3, QStringLiteral("Alone"), 100));
        PageHost other(alone, {400, 860});
        QTRY_VERIFY(!alone->isLoading());
        QVERIFY(alone->items().isEmpty());
        QVERIFY(alone->emptyPlaceHolder());
    }

    void diffHintCloses()
    {
        int closes = 0;
        AssetDiffHintWidget hint([&] { ++closes; });
        // Narrow enough that the second tip needs more than one line, which the height check below
        // relies on.
        hint.resize(360, 400);
        hint.show();
        // Sizes and positions are settled and clicks arrive only once the window is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(&hint));
        QCOMPARE(hint.closeButton()->toolTip(), S::common_close());
        QCOMPARE(hint.bulletLabels().size(), 2);
        QCOMPARE(hint.bulletLabels().at(0)->text(), S::asset_money_diff_not_hint());
        QCOMPARE(hint.bulletLabels().at(1)->text(), S::asset_money_diff_yes_hint());
        // A long tip wraps under itself, beside the dot.
        QVERIFY(hint.bulletLabels().at(1)->height() >
                hint.bulletLabels().at(1)->fontMetrics().height() * 1.5);
        // The text starts to the right of the dot, so its wrapped lines do too.
        QVERIFY(hint.bulletLabels().at(1)->x() > 8);
        // The click is delivered at once, so the callback has run by the next line, and exactly
        // one time.
        QTest::mouseClick(hint.closeButton(), Qt::LeftButton);
        QCOMPARE(closes, 1);
    }
};

// The class with `Q_OBJECT` lives in this source file, so its generated moc code has to be
// included after it.
ZV_TEST_MAIN(TestSubmitAssetCommon)
#include "tst_submit_asset_common.moc"
