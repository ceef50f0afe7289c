// The recurring-bill editor page: what a new and an edited template show,
// the delayed load of an edited template's accounts, and the choices that
// refuse before anything opens or is sent.
#include "core/event_bus.h"
#include "db/asset_dao.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "server/repeat_task_service.h"
#include "support/api_test_fixture.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/page_host.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "support/top_dialogs.h"
#include "ui/cycle/repeattask/repeat_task_utils.h"
#include "ui/cycle/repeattask/submit/repeat_task_submit_page.h"
#include "ui/cycle/repeattask/submit/repeat_task_submit_presenter.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/process_button.h"

#include <QLabel>
#include <QTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// init() signs this user in. The assets and templates built here carry the same id, and the fake
// service is asked for its tasks under it, so the id has to stay one shared value.
const QString kUid = QStringLiteral("8211");
const QString kToken = QStringLiteral("tok-repeat-page");

QString trailing(RepeatTaskSubmitPage* page, const QString& row)
{
    ListTileWithLongTrailing* tile = page->row(row);
    if (!tile)
        return QStringLiteral("<none>");
    if (tile->trailingLabel())
        return tile->trailingLabel()->text();
    if (auto* value = tile->findChild<QLabel*>(QStringLiteral("repeat_task_value")))
        return value->text();
    // An account with an amount: its name, then the amount in brackets.
    auto* name = tile->findChild<QLabel*>(QStringLiteral("repeat_task_asset_name"));
    auto* amount = tile->findChild<QLabel*>(QStringLiteral("repeat_task_asset_amount"));
    // Both labels must exist. They are joined without a space, so the name "Cash" and an amount in
    // brackets read as "Cash(-...".
    return name && amount ? name->text() + amount->text() : QStringLiteral("<none>");
}

// Only builds the record in memory; a test that needs it in the database has to insert it itself.
Asset asset(qint64 id, const QString& name)
{
    Asset a;
    a.assetId = id;
    a.name = name;
    a.userid = kUid;
    a.icon = QStringLiteral("asset/cash.png");
    return a;
}

// An edited template of type 2, which the page shows as a transfer from account 1 to account 2.
// Only the status varies, as it decides the text of the toggle button.
RepeatTask transfer(int status)
{
    RepeatTask task;
    task.taskId = 9100001;
    task.userId = kUid;
    task.type = 2;
    task.status = status;
    RepeatTaskData data;
    data.start = QStringLiteral("2026-06-01");
    RepeatConfig rule;
    rule.type = QStringLiteral("day");
    data.repeat = rule;
    data.fromid = 1;
    data.targetid = 2;
    data.money = 1000;
    // The fee is charged to the paying side only: 1000 plus 1 shows as 1001.00 on the "from" row,
    // while the "target" row shows 1000.00.
    data.fee = 1;
    // Hour and minute are unpadded here; the page's state holds the same time as "09:05".
    data.time = QStringLiteral("9:5");
    task.data = data;
    return task;
}

} // namespace

// Qt Test runs init() and cleanup() around each test slot, so every test starts with a new clock,
// server, service and database. Tests drive the page, then compare its rows, its presenter's state
// and what the fake service holds.
class TestRepeatTaskSubmitPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_api;
    // Built on the server inside m_api, so it is created after the fixture and released before it.
    std::unique_ptr<RepeatTaskService> m_service;
    std::unique_ptr<TempDatabase> m_db;

private Q_SLOTS:
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }
    void init()
    {
        // Fixes the time at 09:00 on 1 June 2026, the start date used by transfer(). The factor
        // 1000 turns seconds into milliseconds.
        m_clock = std::make_unique<FakeClock>(localTime(2026, 6, 1, 9) * 1000);
        m_api = std::make_unique<ApiTestFixture>();
        // A failed check leaves init() at once and Qt Test skips the test function, so no test
        // runs against a server that did not start.
        QVERIFY(m_api->started);
        m_service = std::make_unique<RepeatTaskService>(m_api->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("repeattaskpage"));
        // The event bus and the account manager outlive a single test, so whatever an earlier one
        // left in them is dropped before signing in.
        EventBus::eventBus().clear();
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        m_api->signIn(kUid, kToken);
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), kToken));
    }
    void cleanup()
    {
        AccountManager::instance().resetForTest();
        m_service.reset();
        m_api.reset();
        m_db.reset();
        m_clock.reset();
    }

    void aNewTemplateShowsWhatIsMissing()
    {
        auto* page = BasePage::create<RepeatTaskSubmitPage>(std::nullopt);
        PageHost host(page);
        for (const QString& row : {QStringLiteral("start"), QStringLiteral("repeat"), QStringLiteral("book"),
                                   QStringLiteral("from")})
            QCOMPARE(trailing(page, row), S::common_to_select());
        QCOMPARE(trailing(page, QStringLiteral("end")), getRepeatEnd(std::nullopt));
        QCOMPARE(trailing(page, QStringLiteral("type")), S::spend());
        QCOMPARE(page->row(QStringLiteral("from"))->titleLabel()->text(), S::repeattask_from_account());
        // A new template starts as spending, which has one account, so there is no "target" row
        // and row() returns null.
        QVERIFY(!page->row(QStringLiteral("target")));
        QVERIFY(page->moneyHint()->isHidden());
        QVERIFY(!page->toggleButton());
        QVERIFY(!page->deleteAction());

        // The type sheet needs a book first.
        ToastRecorder toasts;
        page->showTypePicker();
        QCOMPARE(toasts.texts(), QStringList{S::repeattask_book_first()});
        QVERIFY(!ModalOverlay::topOf(page));

        // Save without a start date refuses before sending anything.
        QCoro::waitFor(page->onSave());
        // The recorder still holds the toast about the missing book, so only the last entry
        // belongs to the save.
        QCOMPARE(toasts.texts().constLast(), S::repeattask_start_date_error());
        QVERIFY(m_service->submitted().isEmpty());
    }

    void anEditedTransferLoadsItsAccountsLater()
    {
        // Ids 1 and 2 match fromid and targetid in transfer(). Both accounts are stored before the
        // page exists, so its later lookup can find them.
        for (const Asset& a : {asset(1, QStringLiteral("Cash")), asset(2, QStringLiteral("Card"))}) {
            const DbResult<bool> stored = AssetDao().insertOrReplace(a);
            QVERIFY2(stored.ok(), qPrintable(stored.error()));
        }
        auto* page = BasePage::create<RepeatTaskSubmitPage>(transfer(RepeatTask::kStatusSuspended));
        PageHost host(page);
        // Has to come before the wait below: the event loop has not yet delivered the accounts, so
        // the row still shows the placeholder.
        QCOMPARE(trailing(page, QStringLiteral("from")), S::common_to_select());
        QVERIFY(QTest::qWaitFor([page] { return page->presenter().state().targetAsset().has_value(); }));
        // Start and end are checked apart, which leaves open what stands between the minus sign
        // and the digits.
        QVERIFY(trailing(page, QStringLiteral("from")).startsWith(QStringLiteral("Cash(-")));
        QVERIFY(trailing(page, QStringLiteral("from")).endsWith(QStringLiteral("1001.00)")));
        QVERIFY(trailing(page, QStringLiteral("target")).endsWith(QStringLiteral("1000.00)")));
        QCOMPARE(page->row(QStringLiteral("from"))->titleLabel()->text(), S::repeattask_out_account());
        QVERIFY(!page->moneyHint()->isHidden());
        QVERIFY(page->moneyHint()->text().startsWith(S::fee()));
        QCOMPARE(page->toggleButton()->text(), S::status_suspend());
        QVERIFY(page->deleteAction());
        QCOMPARE(page->presenter().state().time(), std::optional<QString>(QStringLiteral("09:05")));
    }

    void pausingARunningTemplateAsksFirst()
    {
        auto* page = BasePage::create<RepeatTaskSubmitPage>(transfer(RepeatTask::kStatusRunning));
        PageHost host(page);
        QCOMPARE(page->toggleButton()->text(), S::repeattask_suspend());
        // The coroutine ends once the question is open, not when the template is paused. The next
        // checks rely on this: no toggle is running and the service still holds no task.
        QCoro::waitFor(page->startToggle());
        ZVDialogReact* ask = topReactDialog(page);
        QVERIFY(ask);
        QVERIFY(!page->presenter().isToggling());
        QVERIFY(m_service->tasks(kUid).isEmpty());

        // The server holds it: confirmed, it pauses and the button says so.
        QJsonObject held = transfer(RepeatTask::kStatusRunning).toJson();
        m_service->setTask(kUid, held);
        ask->confirmButton()->click();
        QVERIFY(QTest::qWaitFor(
            [page] { return page->presenter().state().task()->status == RepeatTask::kStatusSuspended; }));
        // Waited for separately, because the button's text may change later than the presenter's
        // state.
        QVERIFY(QTest::qWaitFor([page] { return page->toggleButton()->text() == S::status_suspend(); }));
    }

    void aRefusedDeleteClosesOnlyTheLoadingDialog()
    {
        m_service->setTask(kUid, transfer(RepeatTask::kStatusSuspended).toJson());
        // This page lies underneath, so the edited one is opened on top of it and can close by
        // itself.
        auto* first = BasePage::create<RepeatTaskSubmitPage>(std::nullopt);
        PageHost host(first);
        auto* page = BasePage::create<RepeatTaskSubmitPage>(transfer(RepeatTask::kStatusSuspended));
        gotoPage(first, page);
        QVERIFY(QTest::qWaitFor([page] { return page->isVisible(); }));
        // The service refuses requests from here until failWith(0) below.
        m_service->failWith(1002, QStringLiteral("refused"));
        QCoro::waitFor(page->startDelete());
        ZVDialogReact* ask = topReactDialog(page);
        QVERIFY(ask);
        ask->confirmButton()->click();
        // Waits for both the overlay to go and the deletion to end, so the page's visibility is
        // checked after the refusal has been handled.
        QVERIFY(QTest::qWaitFor(
            [page] { return !ModalOverlay::topOf(page) && !page->presenter().isDeleting(); }));
        QVERIFY(page->isVisible());
        QCOMPARE(m_service->tasks(kUid).size(), qsizetype(1));

        // Accepted, the page closes.
        m_service->failWith(0);
        // A successful delete may destroy the page while the wait is running. The QPointer then
        // turns null, where the raw pointer would dangle.
        QPointer<RepeatTaskSubmitPage> alive(page);
        QCoro::waitFor(page->startDelete());
        // startDelete() has opened a new dialog, so it is looked up again; the earlier pointer
        // belongs to the one already confirmed.
        topReactDialog(page)->confirmButton()->click();
        QVERIFY(QTest::qWaitFor([alive] { return !alive || !alive->isVisible(); }));
        QVERIFY(m_service->tasks(kUid).isEmpty());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its generated moc code has to be included after
// it.
ZV_TEST_MAIN(TestRepeatTaskSubmitPage)
#include "tst_repeat_task_submit_page.moc"
