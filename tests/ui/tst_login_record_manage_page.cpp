/*
 * Checks the page that lists where an account is signed in: which record counts as this device,
 * how deleting works, what is shown when loading brings no list or fails, and whether it opens as
 * a dialog or a page. init() adds two records and then signs the user in, so the page loads the
 * list for that user. A test that needs a special reply queues it before the request goes out; a
 * queued reply serves one request, after which the account service answers again.
 */
#include "core/configs.h"
#include "i18n/s.h"
#include "server/server_reply.h"
#include "support/profile_screen_fixture.h"
#include "support/test_main.h"
#include "support/top_dialogs.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/profile/login_record_item_widget.h"
#include "ui/profile/login_record_manage_page.h"

#include <QAbstractButton>
#include <QJsonArray>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

class TestLoginRecordManagePage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProfileScreenFixture> m_env;
    QString m_uid;
    // Ids the server gave the two records, compared later with the id sent for deletion and with
    // the record that remains.
    qint64 m_laptop = 0;
    qint64 m_phone = 0;

    // Pushes the page and waits for its records. QTRY_VERIFY contains a plain return, which would
    // not compile in a function returning a pointer, hence the lambda. After a failed wait the
    // caller still goes on with the page, so a test of a failing load cannot use this helper.
    LoginRecordManagePage* openLoaded()
    {
        auto* page = BasePage::create<LoginRecordManagePage>();
        m_env->push(page);
        [&] { QTRY_VERIFY(page->records().has_value()); }();
        return page;
    }
    QList<ServerRequest> requests(const QString& path) const { return m_env->api->server.requestsTo(path); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<ProfileScreenFixture>(QStringLiteral("logins"), QSize(400, 860));
        QVERIFY(m_env->ready);
        m_uid = m_env->accounts->addAccount("ann@example.com", "secret1");
        // This device signed in earlier with another token (not the one in use), and a phone.
        m_laptop = m_env->accounts->addLoginRecord(m_uid, "tok-old", Configs::getDeviceID(), "This laptop", 6,
                                                   1700000000);
        // Dated 3600 seconds after the laptop record, which puts the phone in row 0.
        m_phone = m_env->accounts->addLoginRecord(m_uid, "tok-phone", "dev-phone", "Pixel", 6, 1700003600);
        m_env->api->server.addUser(m_uid, "tok-phone");
        // The session gets its own token, neither "tok-old" nor "tok-phone", so the server marks
        // neither record as current.
        m_env->signIn(m_uid, User::kPlatformEmail);
    }
    void cleanup() { m_env.reset(); }

    void thisDeviceIsCurrentWithoutTheServersMark()
    {
        auto* page = openLoaded();
        QCOMPARE(page->rows().size(), 2);
        // Newest first: the phone, then this device's older record.
        LoginRecordItemWidget* phone = page->rows().at(0);
        LoginRecordItemWidget* laptop = page->rows().at(1);
        // The server's mark is off, yet the row counts as current: the record carries this
        // machine's device id, and that decides it.
        QVERIFY(!laptop->record().iscurrent);
        QVERIFY(laptop->isCurrent());
        QCOMPARE(laptop->button()->text(), S::login_record_current());
        QVERIFY(!phone->isCurrent());
        QCOMPARE(phone->button()->text(), S::common_delete());
    }

    void deleteRemovesTheRowOnlyOnSuccess()
    {
        auto* page = openLoaded();
        // Replaces one answer only, so the second attempt below reaches the real service.
        m_env->api->server.enqueueReply("account", "removelogin", ServerReply::error(500, "busy"));
        page->askDelete(0);
        ZVDialogReact* dialog = topReactDialog(page);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(requests("account/removelogin").size(), 1);
        // Time for a row removed by mistake to disappear before the count is checked.
        QTest::qWait(50);
        QCOMPARE(page->rows().size(), 2);

        page->askDelete(0);
        QTest::mouseClick(topReactDialog(page)->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(page->rows().size(), 1);
        const ServerRequest sent = requests("account/removelogin").last();
        // The record id goes out as "did" and the device id as "v".
        QCOMPARE(sent.field("did"), QString::number(m_phone));
        QCOMPARE(sent.field("v"), QString("dev-phone"));
        QCOMPARE(page->rows().first()->record().id, std::optional<qint64>(m_laptop));
        QCOMPARE(m_env->accounts->loginRecordIds(m_uid), QList<qint64>{m_laptop});
        // Still the one request from opening: the row is taken out locally, without loading the
        // list again.
        QCOMPARE(requests("account/loginrecords2").size(), 1);
    }

    void replyWithoutListShowsNoRows()
    {
        // A successful reply without a list counts as loaded and empty. records() then holds a
        // value, so openLoaded() returns and the spinner is gone.
        m_env->api->server.enqueueReply("account", "loginrecords2", ServerReply::ok(QJsonObject{}));
        auto* page = openLoaded();
        QVERIFY(page->rows().isEmpty());
        QVERIFY(!page->findChild<QWidget*>("loginRecordLoading"));
    }

    void failedLoadKeepsTheSpinner()
    {
        m_env->api->server.enqueueReply("account", "loginrecords2", ServerReply::error(500, "down"));
        auto* page = BasePage::create<LoginRecordManagePage>();
        m_env->push(page);
        QTRY_COMPARE(requests("account/loginrecords2").size(), 1);
        QTest::qWait(50);
        // A failed load leaves records() without a value, which keeps it distinct from an empty
        // list.
        QVERIFY(!page->records());
        QVERIFY(page->findChild<QWidget*>("loginRecordLoading"));
    }

    // The change from page to dialog lies somewhere between widths of 400 and 820.
    void opensAsDialogOrPage_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("desktop") << QSize(1280, 800) << true;
        QTest::newRow("tablet") << QSize(820, 1180) << true;
        QTest::newRow("phone") << QSize(400, 860) << false;
    }
    void opensAsDialogOrPage()
    {
        QFETCH(QSize, window);
        QFETCH(bool, dialog);
        // Resized before start(), because the window size at that moment decides the form.
        m_env->host->widget.resize(window);
        LoginRecordManagePage::start(m_env->root);
        ModalOverlay* overlay = ModalOverlay::topOf(m_env->root);
        QCOMPARE(overlay != nullptr, dialog);
        QCOMPARE(qobject_cast<LoginRecordManagePage*>(m_env->top()) != nullptr, !dialog);
        if (overlay)
            QVERIFY(overlay->findChild<LoginRecordManagePage*>());
    }
};

ZV_TEST_MAIN(TestLoginRecordManagePage)
#include "tst_login_record_manage_page.moc"
