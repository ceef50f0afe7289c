/*
 * Drives the login page against a local test server and checks what was sent, what was stored and
 * which page is on top afterwards. init() builds a fresh server, database and bottom page,
 * openPage() puts a login page on that, and fill() writes the form. Sign-in runs asynchronously,
 * so a click returns before the reply; tests wait for the recorded "account.change" event, for the
 * button to stop loading or for the page to be destroyed. The account manager, event bus, page
 * registry and region setting are shared by the whole process, which is why both init() and
 * cleanup() reset them.
 */
#include "core/event_bus.h"
#include "core/image_host_config.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "db/book_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "support/api_test_fixture.h"
#include "server/category_list_service.h"
#include "server/client_init_service.h"
#include "server/account_service.h"
#include "support/page_host.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "support/top_dialogs.h"
#include "ui/account/account_text_field.h"
#include "ui/account/location_widget.h"
#include "ui/account/login_page.h"
#include "ui/account/login_state.h"
#include "ui/account/register_verify_page.h"
#include "ui/account/register_verify_state.h"
#include "ui/kit/base_page.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/zv_simple_dialog_option.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/namedpages/named_pages.h"
#include "ui/namedpages/unavailable_page.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// Presence of this key tells whether a user was saved: it must exist after a completed sign-in and
// be absent after a failed one.
const QString kUserKey = QStringLiteral("u_account_datav2");

// Builds one book as the server would send it. The owner has to be the id of the user signing in,
// because the test later reads the books back with listByUser() for that id.
QJsonObject bookJson(qint64 id, const QString& owner, const QString& name)
{
    return QJsonObject{{QStringLiteral("bookid"), id},
                       {QStringLiteral("userid"), owner},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("visible"), 1},
                       {QStringLiteral("createtime"), 1700000000}};
}

} // namespace

// Qt Test runs init() and cleanup() around each row of a data-driven test too, so no row starts
// with the account, events or pages of the row before.
class TestLoginPage : public QObject
{
    Q_OBJECT

private:
    // The three services below are constructed on this fixture's server, so it is created first
    // and released last.
    std::unique_ptr<ApiTestFixture> m_api;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AccountService> m_accounts;
    std::unique_ptr<CategoryListService> m_categories;
    std::unique_ptr<ClientInitService> m_init;
    std::unique_ptr<PageHost> m_host;
    // Bottom page of the stack, and the widget from which the navigator is looked up. When top()
    // equals it again, the login page has left.
    QWidget* m_root = nullptr;
    // Payloads of "account.change" in order of arrival, as text: a boolean true is recorded as
    // "true".
    QStringList m_events;

    // Returns the page without giving up its place in the page stack. A successful sign-in
    // destroys it, so tests that get that far watch it through a QPointer instead of using the raw
    // pointer.
    LoginPage* openPage()
    {
        auto* page = BasePage::create<LoginPage>();
        gotoPage(m_root, page);
        return page;
    }
    QWidget* top() const { return PageNavigator::of(m_root)->top(); }
    // Sets the text directly, without key events, so nothing here can trigger the handling of
    // Enter.
    static void fill(LoginPage* page, const QString& account, const QString& password)
    {
        page->accountField()->edit()->setText(account);
        page->passwordField()->edit()->setText(password);
    }
    // Counts requests that have already reached the server. A zero straight after a click proves
    // little; tests that expect no request let the event loop run first.
    int loginRequests() const { return int(m_api->server.requestsTo(QStringLiteral("account/login")).size()); }

private Q_SLOTS:
    void init()
    {
        m_api = std::make_unique<ApiTestFixture>();
        // A failure here ends init(), and Qt Test then skips the test function, so no test runs
        // without a server.
        QVERIFY(m_api->started);
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        m_api->signOut();
        // Installed again after signOut(), so that the manager's own hooks are the ones in force
        // when the test starts.
        AccountManager::installHooks();
        BookManager::instance().init();
        m_db = std::make_unique<TempDatabase>(QStringLiteral("login"));
        m_accounts = std::make_unique<AccountService>(m_api->server);
        m_categories = std::make_unique<CategoryListService>(m_api->server);
        m_init = std::make_unique<ClientInitService>(m_api->server);
        // The book list request succeeds but brings nothing. Books found in the database after a
        // sign-in must therefore have come with the login reply.
        m_api->server.setReply(QStringLiteral("book"), QStringLiteral("list"),
                               ServerReply::ok(QJsonObject{{QStringLiteral("list"), QJsonArray()}}));
        // Fixes the region guess so that the page does not switch regions depending on the machine
        // running the test. Only the region test turns it on.
        ImageHostConfig::setMaybeOverseasForTests(false);
        // Must come before addListener() below, as clearing the bus later would also remove the
        // recorder.
        EventBus::eventBus().clear();
        NamedPages::reset();
        m_events.clear();
        EventBus::eventBus().addListener(QStringLiteral("account.change"),
                                         [this](const QVariant& v) { m_events << v.toString(); });
        m_root = BasePage::create<UnavailablePage>(QStringLiteral("Host"));
        m_host = std::make_unique<PageHost>(m_root);
    }
    void cleanup()
    {
        // The host goes first, so that its pages are taken down while the services, the database
        // and the server still exist.
        m_host.reset();
        // The recorder captures this test object; clearing the bus keeps it from being called
        // between tests.
        EventBus::eventBus().clear();
        NamedPages::reset();
        AccountManager::instance().resetForTest();
        m_init.reset();
        m_categories.reset();
        m_accounts.reset();
        m_db.reset();
        m_api.reset();
        // An empty optional takes back the fixed guess set in init().
        ImageHostConfig::setMaybeOverseasForTests(std::nullopt);
    }

    // The expected platform number follows from the form of the account: the address gives 6, the
    // plain digits give 2. The blanks in the first row must be gone from both the request and the
    // stored account.
    void signInCompletesAndRecordsTheAccount_data()
    {
        QTest::addColumn<QString>("typedAccount");
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("platform");
        QTest::newRow("e-mail with blanks") << " a@b.c " << "a@b.c" << 6;
        QTest::newRow("phone") << "13800000000" << "13800000000" << 2;
    }
    void signInCompletesAndRecordsTheAccount()
    {
        QFETCH(QString, typedAccount);
        QFETCH(QString, account);
        QFETCH(int, platform);
        const QString uid = m_accounts->addAccount(account, QStringLiteral("123456"));
        // Two books travel with the login reply itself; they are the two counted in the database
        // at the end.
        m_accounts->loginBooks.insert(uid, QJsonArray{bookJson(501, uid, QStringLiteral("Home")),
                                                      bookJson(502, uid, QStringLiteral("Trip"))});
        LoginPage* page = openPage();
        QPointer<LoginPage> guard(page);
        // The blanks around the password must be dropped as well: the account was added with
        // "123456", and the sign-in has to succeed.
        fill(page, typedAccount, QStringLiteral(" 123456 "));
        page->loginButton()->click();
        // The user is held from the reply on; the sign-in is complete once announced.
        QTRY_COMPARE(m_events, QStringList{QStringLiteral("true")});

        const ServerRequest login = m_api->server.requestsTo(QStringLiteral("account/login")).constFirst();
        QCOMPARE(login.field(QStringLiteral("v")), account);
        // The password is not sent in its typed form.
        QCOMPARE(login.field(QStringLiteral("pwd")), QStringLiteral("e10adc3949ba59abbe56e057f20f883e"));
        // The account's data was loaded before the sign-in was announced.
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("category/listv2")).size(), 1);
        // Checked without waiting: the event has already been seen, so a list requested only after
        // the announcement could still show a count of 0 here.
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("book/list")).size(), 1);
        // Still exactly one entry, so the sign-in was not announced twice.
        QCOMPARE(m_events, QStringList{QStringLiteral("true")});
        QCOMPARE(AccountManager::instance().userId(), uid);
        QCOMPARE(KV::getSysString(QStringLiteral("login_account")), account);
        QCOMPARE(KV::getSysInt(QStringLiteral("login_platform")), qint64(platform));
        QVERIFY(KV::containsKey(kUserKey));
        // The token is stored under a key made from the user id, apart from the user record.
        QVERIFY(KV::containsKey(AccountManager::tokenKey(uid)));
        // The reply's switches and books are stored for the new user.
        QVERIFY(UserApiConfigs::getBool(QStringLiteral("billimageon"), false));
        const DbResult<QList<Book>> books = BookDao().listByUser(uid);
        QVERIFY(books.ok());
        QCOMPARE(books.value().size(), 2);
        // The page may close a little after the event, so its destruction is waited for before the
        // top page is compared.
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(top(), m_root);
    }

    // A correct password is not enough: the categories must load before the sign-in counts. When
    // that load fails, the user and token taken from the login reply have to be dropped again and
    // nothing may be announced or stored.
    void failedCategoryLoadLeavesNobodySignedIn()
    {
        m_accounts->addAccount(QStringLiteral("a@b.c"), QStringLiteral("123456"));
        m_categories->failWith(500);
        LoginPage* page = openPage();
        fill(page, QStringLiteral(" a@b.c "), QStringLiteral("123456"));
        page->loginButton()->click();
        // The button is already loading when click() returns, so this wait ends only when the
        // attempt is over.
        QTRY_VERIFY(!page->loginButton()->isLoading());
        QTRY_COMPARE(m_api->server.requestsTo(QStringLiteral("category/listv2")).size(), 1);
        // 6 is the platform number of an e-mail sign-in, the same value the first test expects in
        // "login_platform".
        QVERIFY(!page->state()->isBusy(6));
        QVERIFY(!AccountManager::instance().isLogin());
        QVERIFY(!AccountManager::instance().token().has_value());
        QVERIFY(m_events.isEmpty());
        QVERIFY(!KV::containsKey(kUserKey));
        QVERIFY(!KV::containsKey(QStringLiteral("login_account")));
        // Books are asked for only after the categories, so the failure stops the chain before
        // this request.
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("book/list")).size(), 0);
        QCOMPARE(top(), page);
        // The field keeps its blanks: trimming applies to the value that is sent, not to what the
        // user sees.
        QCOMPARE(page->accountField()->text(), QStringLiteral(" a@b.c "));
    }

    // Covers a refusal by the server itself. The page stays open with the typed password, so the
    // user can correct it and try again.
    void refusedSignInEndsBusy()
    {
        m_accounts->addAccount(QStringLiteral("a@b.c"), QStringLiteral("123456"));
        LoginPage* page = openPage();
        fill(page, QStringLiteral("a@b.c"), QStringLiteral("654321"));
        page->loginButton()->click();
        QTRY_COMPARE(loginRequests(), 1);
        QTRY_VERIFY(!page->loginButton()->isLoading());
        QVERIFY(!AccountManager::instance().isLogin());
        QCOMPARE(top(), page);
        QCOMPARE(page->passwordField()->text(), QStringLiteral("654321"));
    }

    // An empty expected error stands for no error at all. " 12345  " has eight characters but only
    // five after trimming, so it is too short, while "123456" passes. The last row requires both
    // fields to be marked in one attempt, not just the first bad one.
    void formRefusals_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("accountError");
        QTest::addColumn<QString>("passwordError");
        QTest::newRow("blank account") << "   " << "123456" << S::account_input_empty() << "";
        QTest::newRow("five and blanks") << "a@b.c" << " 12345  " << "" << S::input_password_too_short();
        QTest::newRow("both") << "" << "" << S::account_input_empty() << S::input_password_too_short();
    }
    void formRefusals()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, accountError);
        QFETCH(QString, passwordError);
        LoginPage* page = openPage();
        fill(page, account, password);
        page->submit();
        QCOMPARE(page->accountField()->error().value_or(QString()), accountError);
        QCOMPARE(page->passwordField()->error().value_or(QString()), passwordError);
        // Gives a request sent by mistake time to reach the server; without the wait the count
        // below would be zero in any case.
        QTest::qWait(50);
        QCOMPARE(loginRequests(), 0);
        QVERIFY(!page->loginButton()->isLoading());
    }

    void passwordKeepsTwentyCharacters()
    {
        LoginPage* page = openPage();
        QLineEdit* edit = page->passwordField()->edit();
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        edit->setFocus();
        // Types 21 letters, a to u. The field keeps the first 20, so the final u is lost.
        QTest::keyClicks(edit, QStringLiteral("abcdefghijklmnopqrstu"));
        QCOMPARE(edit->text(), QStringLiteral("abcdefghijklmnopqrst"));
        page->accountField()->edit()->setText(QStringLiteral("a@b.c"));
        // A password of the full 20 characters must pass the length check.
        page->submit();
        QVERIFY(!page->passwordField()->error().has_value());
    }

    void enterSubmitsOnceWhileBusy()
    {
        m_accounts->addAccount(QStringLiteral("a@b.c"), QStringLiteral("123456"));
        LoginPage* page = openPage();
        QPointer<LoginPage> guard(page);
        fill(page, QStringLiteral("a@b.c"), QStringLiteral("123456"));
        // Enter in the account field moves on; in the password field it signs in.
        QTest::keyClick(page->accountField()->edit(), Qt::Key_Return);
        QCOMPARE(loginRequests(), 0);
        QTest::keyClick(page->passwordField()->edit(), Qt::Key_Return);
        // The busy state is set within the key press itself, before any reply. That is what makes
        // the click and the submit() below have no effect.
        QVERIFY(page->loginButton()->isLoading());
        page->loginButton()->click();
        page->submit();
        QTRY_VERIFY(guard.isNull());
        // Counted once the page is gone, when a second request would have had time to arrive.
        QCOMPARE(loginRequests(), 1);
    }

    void closesWhenAnotherPageSignsIn()
    {
        LoginPage* page = openPage();
        QPointer<LoginPage> guard(page);
        // An "account.change" carrying false is no sign-in, so the page has to stay.
        EventBus::eventBus().sendEvent(QStringLiteral("account.change"), false);
        QCoreApplication::processEvents();
        QVERIFY(!guard.isNull());
        // Signs in without using the form: onPreLogin() takes the user and token, afterLogin()
        // completes the sign-in. The page must close on that although nobody pressed its button.
        QVERIFY(AccountManager::instance().onPreLogin(User(QStringLiteral("77")), QStringLiteral("t")));
        QVERIFY(AccountManager::instance().afterLogin());
        QTRY_VERIFY(guard.isNull());
    }

    void accountFilledFromLastSignIn()
    {
        // The same key that a completed sign-in writes. It is set before the page is created, and
        // the field must be filled as soon as the page is open.
        KV::saveSysString(QStringLiteral("login_account"), QStringLiteral("last@b.c"));
        LoginPage* page = openPage();
        QCOMPARE(page->accountField()->text(), QStringLiteral("last@b.c"));
    }

    void socialButtonsOnlyExplain()
    {
        LoginPage* page = openPage();
        QCOMPARE(page->socialButtons().size(), 3);
        for (QAbstractButton* button : page->socialButtons()) {
            button->click();
            ZVDialogReact* dialog = topReactDialog(page);
            QVERIFY(dialog);
            QCOMPARE(dialog->messageLabel()->text(), S::login_by_third_hint_for_pc());
            QVERIFY(!dialog->cancelButton());
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            // The dialog must be gone before the next round, or topReactDialog() could return the
            // old one for the next button.
            QTRY_VERIFY(!topReactDialog(page));
        }
        QCOMPARE(m_api->server.requestCount(), 0);
    }

    void regionGuessSwitchesToOverseasOnce()
    {
        ImageHostConfig::setMaybeOverseasForTests(true);
        // The guess alone changes nothing; it takes effect when a login page opens.
        QVERIFY(!ImageHostConfig::isOverseas());
        LoginPage* page = openPage();
        QTRY_VERIFY(ImageHostConfig::isOverseas());
        QTRY_COMPARE(page->locationWidget()->valueLabel()->text(), S::location_option_overseas());
        // The user's choice of the mainland holds for this page; the next page guesses again.
        page->locationWidget()->openDialog();
        ModalOverlay* overlay = ModalOverlay::topOf(page);
        QVERIFY(overlay);
        const auto options = overlay->findChildren<ZVSimpleDialogOption*>();
        QVERIFY(options.size() >= 2);
        QCOMPARE(options.first()->text(), S::location_option_china());
        options.first()->click();
        QTRY_VERIFY(!ImageHostConfig::isOverseas());
        QTRY_COMPARE(page->locationWidget()->valueLabel()->text(), S::location_option_china());
        // Leaves time for a repeated guess, which would switch the region back to overseas.
        QTest::qWait(50);
        QVERIFY(!ImageHostConfig::isOverseas());
        openPage();
        QTRY_VERIFY(ImageHostConfig::isOverseas());
    }

    void recoveryAndRegistrationOpenVerification()
    {
        LoginPage* page = openPage();
        // The blanks are typed on purpose: the recovery page must receive the trimmed account.
        fill(page, QStringLiteral("  a@b.c "), QString());
        page->forgetButton()->click();
        auto* verify = qobject_cast<RegisterVerifyPage*>(top());
        QVERIFY(verify);
        QCOMPARE(verify->state()->mode(), RegisterVerifyState::kModeFindPassword);
        QCOMPARE(verify->accountField()->text(), QStringLiteral("a@b.c"));
        // Brings the login page back to the top before its other button is used. The verify
        // pointer is stale from here until it is assigned again.
        QVERIFY(PageNavigator::of(m_root)->pop());
        page->registerButton()->click();
        verify = qobject_cast<RegisterVerifyPage*>(top());
        QVERIFY(verify);
        QCOMPARE(verify->state()->mode(), RegisterVerifyState::kModeRegister);
        // Registration starts with an empty account, although the login form still holds one.
        QCOMPARE(verify->accountField()->text(), QString());
    }

    void aWideWindowShowsOnePageWithoutBands()
    {
        // The theme is applied before the page is created, so that the page and the expected card
        // colour come from the same theme.
        ThemeHelper::applyTheme(AppTheme::build(false));
        LoginPage* page = openPage();
        QTRY_VERIFY(page->isVisible());
        QTest::qWait(50);
        const QImage shot = page->grab().toImage();
        const QColor card = ThemeHelper::currentTheme().cardColor;
        // Beside the centred form, half-way down: the page's own colour.
        for (const QPoint& at : {QPoint(40, shot.height() / 2), QPoint(shot.width() - 40, shot.height() / 2)})
            QCOMPARE(QColor(shot.pixel(at)).rgb(), card.rgb());
    }

    void openedByName()
    {
        // init() emptied the page registry, so the name has to be registered before it can be
        // opened.
        LoginPage::registerPage();
        QWidget* page = NamedPages::open(m_root, PageNames::kLogin);
        QVERIFY(qobject_cast<LoginPage*>(page));
    }
};

// The macro supplies main(). The .moc file is included below because a class with Q_OBJECT defined
// in a .cpp file needs its generated code in the same file.
ZV_TEST_MAIN(TestLoginPage)
#include "tst_login_page.moc"
