/*
 * Drives the account pages for registration, password recovery and e-mail binding through their
 * own widgets, with a test server and account service answering the requests. Every test starts
 * from a host page at the bottom of the navigation stack, opens a page on it, types and taps, then
 * checks the page fields, the requests the server recorded, the toasts and the events. Where the
 * service's own answer matters, a code has to be asked for first, since the service judges the
 * code in the request that follows. Time comes from a fake clock, so throttling and waiting
 * periods are crossed without sleeping.
 */
#include "core/event_bus.h"
#include "core/image_host_config.h"
#include "core/kv.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "support/api_test_fixture.h"
#include "server/account_service.h"
#include "support/fake_clock.h"
#include "support/page_host.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "support/top_dialogs.h"
#include "ui/account/account_text_field.h"
#include "ui/account/avatar/avatar_change_widget.h"
#include "ui/account/login_page.h"
#include "ui/account/register_info_page.h"
#include "ui/account/register_verify_page.h"
#include "ui/account/register_verify_state.h"
#include "ui/account/set_pwd_page.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/base_page.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/namedpages/named_pages.h"
#include "ui/namedpages/unavailable_page.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QFontMetricsF>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

// Qt Test runs init() before and cleanup() after every test function, and again for each data row,
// so no row sees accounts, pages or requests left by another.
class TestRegisterVerifyPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_api;
    std::unique_ptr<TempDatabase> m_db;
    // Built on the server inside m_api, so it is created after m_api and released before it.
    std::unique_ptr<AccountService> m_accounts;
    std::unique_ptr<PageHost> m_host;
    // Bottom page of the stack. A flow has closed completely when top() returns this page again.
    QWidget* m_root = nullptr;
    // Names of the events init() listens for, in order of arrival. Signing in can add to it, so
    // tests that compare the whole list after a sign-in clear it first.
    QStringList m_events;

    // Returns a plain pointer, which is enough while the page stays open. Tests in which the flow
    // closes the page keep it in a QPointer, which turns null on deletion and can be waited on.
    template <class Page, class... Args> Page* open(Args&&... args)
    {
        auto* page = BasePage::create<Page>(std::forward<Args>(args)...);
        gotoPage(m_root, page);
        return page;
    }
    QWidget* top() const { return PageNavigator::of(m_root)->top(); }
    // Counts what reached the server since init(). A request the page refuses by itself shows up
    // as an unchanged count.
    int codeRequests() const
    {
        return int(m_api->server.requestsTo(QStringLiteral("account/getverifycode")).size());
    }
    /// Asks for a code and waits for the reply.
    void askCode(RegisterVerifyPage* page, const QString& account)
    {
        page->accountField()->edit()->setText(account);
        // The count must rise by exactly one, so this helper suits only requests that the page
        // really sends; one refused on the device would run into the timeout. A failed check
        // returns from this helper alone, and the calling test goes on.
        const int before = codeRequests();
        page->getCodeButton()->click();
        QTRY_COMPARE(codeRequests(), before + 1);
        // The server counts the request before the page has handled the reply, so the end of the
        // request needs a wait of its own. It ends for a refused request too, which lets
        // newRequestHidesNext use this helper.
        QTRY_VERIFY(!page->state()->isRequesting());
    }
    /// Signs in a user of the service who has a phone number; the user id.
    QString signInWithPhone()
    {
        const QString uid = m_accounts->addAccount(QStringLiteral("13800000000"), QStringLiteral("123456"));
        User user(uid);
        user.phone = QStringLiteral("13800000000");
        m_api->server.addUser(uid, QStringLiteral("tok"));
        // QVERIFY expands to a plain return, which does not compile in a function returning
        // QString. The void lambda gives it something to return from; after a failure the user id
        // is still returned.
        [&] {
            QVERIFY(AccountManager::instance().onPreLogin(user, QStringLiteral("tok")));
            QVERIFY(AccountManager::instance().afterLogin());
        }();
        return uid;
    }
    // Signs in without adding an account to the service. With no e-mail given, the user has
    // neither phone nor e-mail, which is the case where binding must ask for a password.
    void signInAs(const QString& uid, const std::optional<QString>& email)
    {
        User user(uid);
        user.email = email;
        m_api->server.addUser(uid, QStringLiteral("tok-") + uid);
        QVERIFY(AccountManager::instance().onPreLogin(user, QStringLiteral("tok-") + uid));
        QVERIFY(AccountManager::instance().afterLogin());
    }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<FakeClock>(1'700'000'000'000);
        m_api = std::make_unique<ApiTestFixture>();
        QVERIFY(m_api->started);
        // The account manager is a singleton and outlives the test object's members, so its state
        // is cleared here as well as in cleanup().
        AccountManager::instance().resetForTest();
        m_api->signOut();
        AccountManager::installHooks();
        m_db = std::make_unique<TempDatabase>(QStringLiteral("verify"));
        BookManager::instance().init();
        m_accounts = std::make_unique<AccountService>(m_api->server);
        // The sign-in page guesses the region from the locale; the test server answers the mainland host.
        ImageHostConfig::setMaybeOverseasForTests(false);
        // The bus is shared by all tests. A listener left from an earlier one would write each
        // event into m_events twice and break the exact list comparisons.
        EventBus::eventBus().clear();
        NamedPages::reset();
        m_events.clear();
        for (const char* name : {"account.change", "account.setpwd.success", "account.refresh"}) {
            const QString n = QString::fromLatin1(name);
            // The name is captured by value because the listener runs long after the loop variable
            // is gone.
            EventBus::eventBus().addListener(n, [this, n](const QVariant&) { m_events << n; });
        }
        m_root = BasePage::create<UnavailablePage>(QStringLiteral("Host"));
        m_host = std::make_unique<PageHost>(m_root);
    }
    void cleanup()
    {
        // The reverse of the order in init(): the host goes first, while the service, database and
        // server still exist, and the clock goes last.
        m_host.reset();
        EventBus::eventBus().clear();
        NamedPages::reset();
        AccountManager::instance().resetForTest();
        m_accounts.reset();
        m_db.reset();
        m_api.reset();
        m_clock.reset();
        // The region override is static, so it is put back to no value rather than left for
        // whatever runs next.
        ImageHostConfig::setMaybeOverseasForTests(std::nullopt);
    }

    void titlesAndFieldsByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("accountLabel");
        QTest::addColumn<int>("kind");
        // The kind is the "t" field of the code request and is not always equal to the mode: mode
        // 0 sends 1, mode 1 sends 2 and mode 3 sends 3.
        QTest::newRow("register") << 0 << S::register_account() << S::email() << 1;
        QTest::newRow("find password") << 1 << S::find_password() << S::login_phone_or_email() << 2;
        QTest::newRow("bind e-mail") << 3 << S::bind_email() << S::email() << 3;
    }
    void titlesAndFieldsByMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(QString, accountLabel);
        QFETCH(int, kind);
        // Binding changes the user who is signed in, so there has to be one before the code is
        // asked for. The old address differs from the one typed later.
        if (mode == 3)
            signInAs(QStringLiteral("3001"), QStringLiteral("old@b.c"));
        if (mode == 1) // a recovery code is sent only for an account that exists
            m_accounts->addAccount(QStringLiteral("new@b.c"), QStringLiteral("oldpass"));
        auto* page = open<RegisterVerifyPage>(mode);
        QCOMPARE(page->title(), title);
        QCOMPARE(page->accountField()->label()->text(), accountLabel);
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("welcomeLine")) != nullptr, mode == 0);
        // Next stays hidden until a code has been sent; the same button is checked again after
        // askCode().
        QVERIFY(!page->nextButton()->isVisible());
        askCode(page, QStringLiteral("new@b.c"));
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("account/getverifycode")).constLast().field("t"),
                 QString::number(kind));
        QVERIFY(page->nextButton()->isVisible());
    }

    void codeRequestsAreThrottledPerAccount()
    {
        auto* page = open<RegisterVerifyPage>(0);
        // The first request goes out at 0 ms. At 9,999 ms the same account is still refused, and
        // at 10,000 ms it is accepted, so the limit is ten seconds with the end included. The
        // refused tap at 9,999 does not start a new wait, or the request one millisecond later
        // would fail.
        m_clock->setNowMs(0);
        askCode(page, QStringLiteral("a@b.c"));
        m_clock->setNowMs(9'999);
        page->getCodeButton()->click();
        // There is nothing to wait for when a request must not happen, so the event loop runs for
        // a short while to let a wrongly sent one reach the server before counting.
        QTest::qWait(30);
        QCOMPARE(codeRequests(), 1);
        QCOMPARE(m_api->toasts.texts(), QStringList{S::login_get_verify_code_too_fast()});
        // Another account text is asked for at once.
        m_clock->setNowMs(1);
        askCode(page, QStringLiteral("c@d.e"));
        QCOMPARE(codeRequests(), 2);
        m_clock->setNowMs(10'000);
        askCode(page, QStringLiteral("a@b.c"));
        QCOMPARE(codeRequests(), 3);
    }

    void codeRequestRefusals_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("toast");
        // A blank account is refused in mode 0. Mode 3 also wants an "@" that is not the first
        // character, so both "@x" and a phone number fail there before anything is sent.
        QTest::newRow("blank") << 0 << "   " << S::verify_account_input();
        QTest::newRow("bind with @ first") << 3 << "@x" << S::email_is_wrong();
        QTest::newRow("bind without @") << 3 << "13800000000" << S::email_is_wrong();
    }
    void codeRequestRefusals()
    {
        QFETCH(int, mode);
        QFETCH(QString, account);
        QFETCH(QString, toast);
        auto* page = open<RegisterVerifyPage>(mode);
        page->accountField()->edit()->setText(account);
        page->getCodeButton()->click();
        QTest::qWait(30);
        QCOMPARE(codeRequests(), 0);
        QCOMPARE(m_api->toasts.texts(), QStringList{toast});
        // A refusal must not leave the page in its requesting state, in which the button is hidden
        // behind the spinner.
        QVERIFY(!page->state()->isRequesting());
    }

    void anyAccountTextInModesZeroAndOne()
    {
        // The same text that mode 3 refuses on the device. Mode 1 passes it on to the service,
        // which finds this account and sends a code.
        m_accounts->addAccount(QStringLiteral("@x"), QStringLiteral("123456"));
        auto* page = open<RegisterVerifyPage>(1, QStringLiteral("@x"));
        askCode(page, QStringLiteral("@x"));
        QVERIFY(page->state()->hasCodeSent());
    }

    void spinnerWhileRequesting()
    {
        auto* page = open<RegisterVerifyPage>(0);
        page->accountField()->edit()->setText(QStringLiteral("a@b.c"));
        page->getCodeButton()->click();
        // Checked straight after the click, before the event loop can deliver a reply: the state
        // and the spinner have to change within the click itself.
        QVERIFY(page->state()->isRequesting());
        QVERIFY(page->codeSpinner()->isVisible());
        QVERIFY(!page->getCodeButton()->isVisible());
        // A second tap while the request runs sends nothing more.
        page->requestCode();
        QTRY_VERIFY(!page->state()->isRequesting());
        QCOMPARE(codeRequests(), 1);
        QVERIFY(page->getCodeButton()->isVisible());
        // After the reply the cursor moves to the code field, so the user can type the code at
        // once.
        QTRY_VERIFY(page->codeField()->edit()->hasFocus());
    }

    void codeFormIsCheckedOnTheDevice_data()
    {
        QTest::addColumn<QString>("code");
        // A code is exactly six digits. "13579o" and "135 90" are six characters long, so a check
        // of the length alone would let them through. Blanks around the code are another matter
        // and are dropped, as the next test shows.
        QTest::newRow("five digits") << "13579";
        QTest::newRow("seven digits") << "1357901";
        QTest::newRow("a letter") << "13579o";
        QTest::newRow("blank inside") << "135 90";
    }
    void codeFormIsCheckedOnTheDevice()
    {
        QFETCH(QString, code);
        auto* page = open<RegisterVerifyPage>(0);
        askCode(page, QStringLiteral("a@b.c"));
        page->codeField()->edit()->setText(code);
        page->next();
        QCOMPARE(page->codeField()->error(), std::optional<QString>(S::verify_code_wrong()));
        QCOMPARE(top(), page);
        // A malformed code is reported on its field only, without a toast.
        QVERIFY(m_api->toasts.texts().isEmpty());
    }

    void wellFormedCodeGoesOnWithoutAPreCheck()
    {
        auto* page = open<RegisterVerifyPage>(0);
        askCode(page, QStringLiteral("a@b.c"));
        // Only the service knows whether the code is right: the page goes on with any six digits.
        page->codeField()->edit()->setText(QStringLiteral(" 000000 "));
        // Return in the code field acts like the Next button. The next page is on top as soon as
        // the key has been handled, so no wait is needed.
        QTest::keyClick(page->codeField()->edit(), Qt::Key_Return);
        QVERIFY(qobject_cast<RegisterInfoPage*>(top()));
        QCOMPARE(page->codeField()->error(), std::nullopt);
    }

    void emptyFieldsAreRefused()
    {
        auto* page = open<RegisterVerifyPage>(0);
        askCode(page, QStringLiteral("a@b.c"));
        page->accountField()->edit()->setText(QStringLiteral("  "));
        page->codeField()->edit()->setText(QStringLiteral(" "));
        page->next();
        // Text of blanks only counts as empty, and both fields are checked in one go: the account
        // error does not keep the code error from showing.
        QCOMPARE(page->accountField()->error(), std::optional<QString>(S::account_input_empty()));
        QCOMPARE(page->codeField()->error(), std::optional<QString>(S::verify_code_input_empty()));
        QCOMPARE(top(), page);
    }

    void newRequestHidesNext()
    {
        auto* page = open<RegisterVerifyPage>(0);
        askCode(page, QStringLiteral("a@b.c"));
        QVERIFY(page->nextButton()->isVisible());
        // The queued error answers the next code request in place of the service. The second
        // request uses another account text, because the clock stands still and the first text
        // would be throttled.
        m_api->server.enqueueReply(QStringLiteral("account"), QStringLiteral("getverifycode"),
                                   ServerReply::error(500, QStringLiteral("busy")));
        askCode(page, QStringLiteral("c@d.e"));
        QVERIFY(!page->nextButton()->isVisible());
        QVERIFY(!page->state()->hasCodeSent());
    }

    void cannotGetCodeExplains()
    {
        auto* page = open<RegisterVerifyPage>(0);
        page->cannotGetCodeButton()->click();
        ZVDialogReact* dialog = topReactDialog(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->messageLabel()->text(), S::login_cannot_get_verify_code_weixin());
    }

    void registrationSignsInAndClosesTheFlow()
    {
        auto* login = open<LoginPage>();
        // The flow deletes the sign-in, verification and info pages when registration succeeds, so
        // all three are held in guards whose turning null is the sign of success.
        QPointer<LoginPage> loginGuard(login);
        login->registerButton()->click();
        QPointer<RegisterVerifyPage> verify = qobject_cast<RegisterVerifyPage*>(top());
        QVERIFY(verify);
        askCode(verify, QStringLiteral("new@b.c"));
        // The code the service will accept. The tests read it from the service, as a user would
        // read it from the message.
        verify->codeField()->edit()->setText(m_accounts->nextCode);
        verify->next();
        QPointer<RegisterInfoPage> info = qobject_cast<RegisterInfoPage*>(top());
        QVERIFY(info);
        const QString avatar = info->avatar();
        // The page picks the avatar itself, so the test cannot know the number in advance. It
        // checks that the number lies between 1 and 748 and later expects the same address in the
        // request.
        static const QRegularExpression random(QStringLiteral("/avatar/randv1_(\\d+)\\.png$"));
        const QRegularExpressionMatch match = random.match(avatar);
        QVERIFY2(match.hasMatch(), qPrintable(avatar));
        QVERIFY(match.captured(1).toInt() >= 1 && match.captured(1).toInt() <= 748);

        // The form is still empty, so both errors appear together and nothing is sent; the count
        // of one register request further down covers this try as well.
        info->submit();
        QCOMPARE(info->nicknameField()->error(), std::optional<QString>(S::nickname_input_hint()));
        QCOMPARE(info->passwordField()->error(), std::optional<QString>(S::input_password_too_short()));
        info->nicknameField()->edit()->setText(QStringLiteral(" Bo "));
        info->passwordField()->edit()->setText(QStringLiteral(" 123456 "));
        QTest::keyClick(info->passwordField()->edit(), Qt::Key_Return);
        // The busy state is set within the key press, so the submit() that follows is ignored and
        // only one request goes out.
        QVERIFY(info->doneButton()->isLoading());
        info->submit(); // busy: nothing more
        QTRY_VERIFY(AccountManager::instance().isLogin());
        QTRY_VERIFY(info.isNull() && verify.isNull() && loginGuard.isNull());
        QCOMPARE(top(), m_root);

        const QList<ServerRequest> sent = m_api->server.requestsTo(QStringLiteral("account/register"));
        QCOMPARE(sent.size(), 1);
        const QString v = sent.constFirst().field(QStringLiteral("v"));
        // The whole string is compared, so the order of the JSON keys counts too. " Bo " arrives
        // without its blanks, and the password is not sent as typed. The two-argument arg() fills
        // both places in one pass, so text inside the code cannot be taken for a placeholder.
        QCOMPARE(v, QStringLiteral("{\"name\":\"Bo\",\"gender\":\"1\",\"pwd\":\"e10adc3949ba59abbe56e057f20f883e\","
                                   "\"code\":\"%1\",\"account\":\"new@b.c\",\"avatar\":\"%2\"}")
                        .arg(m_accounts->nextCode, avatar));
        QCOMPARE(AccountManager::instance().user()->name, std::optional<QString>(QStringLiteral("Bo")));
        QCOMPARE(KV::getSysString(QStringLiteral("login_account")), QStringLiteral("new@b.c"));
        QCOMPARE(KV::getSysInt(QStringLiteral("login_platform")), qint64(6));
        QCOMPARE(m_events.count(QStringLiteral("account.change")), 1);
    }

    void aNarrowFieldShowsItsWholeHint()
    {
        QVERIFY(S::load(AppLocale(QStringLiteral("en"))));
        // The app's own font: the platform's default is smaller.
        ThemeHelper::applyTheme(AppTheme::build(false));
        m_host->widget.resize(400, 860);
        auto* info = open<RegisterInfoPage>(QStringLiteral("new@b.c"), QStringLiteral("999999"));
        QTRY_VERIFY(info->isVisible());
        QLineEdit* edit = info->passwordField()->edit();
        QTRY_VERIFY(edit->width() > 0 && edit->width() < 400);
        // The nickname field serves as the reference for the normal font, since the password field
        // may already have shrunk its own.
        const QFont full = info->nicknameField()->edit()->font();
        // Guards the test itself: if the hint fitted at the normal size, the check for a smaller
        // font would pass without any shrinking having happened. Both checks leave the same 16
        // pixels free.
        QVERIFY2(QFontMetricsF(full).horizontalAdvance(edit->placeholderText()) > edit->width() - 16,
                 "the hint no longer needs a smaller font at this width: widen the text or narrow the window");
        // Empty: the hint takes a smaller font that fits, at the field's full height.
        QTRY_VERIFY(QFontMetricsF(edit->font()).horizontalAdvance(edit->placeholderText()) < edit->width() - 16);
        const int height = edit->height();
        // Typed text keeps the field's own font, in a field that does not jump.
        edit->setText(QStringLiteral("secret1"));
        // The font changes back within the text change and is compared at once, while the height
        // depends on layout and is waited for.
        QCOMPARE(edit->font(), full);
        QTRY_COMPARE(edit->height(), height);
        edit->clear();
        QVERIFY(edit->font() != full);
    }

    void refusedRegistrationKeepsTheForm()
    {
        // A refusal that is not about the code: the form stays for another try.
        m_api->server.enqueueReply(QStringLiteral("account"), QStringLiteral("register"),
                                   ServerReply::error(4010, QStringLiteral("account already registered")));
        // Opened directly, without the verification page. The code is never judged here, because
        // the queued refusal answers the request.
        auto* info = open<RegisterInfoPage>(QStringLiteral("new@b.c"), QStringLiteral("999999"));
        info->nicknameField()->edit()->setText(QStringLiteral("Bo"));
        info->passwordField()->edit()->setText(QStringLiteral("123456"));
        info->submit();
        QTRY_COMPARE(m_api->server.requestsTo(QStringLiteral("account/register")).size(), 1);
        // The request is awaited first and the end of the busy state second, so that the checks
        // below see the form after the refusal has been handled.
        QTRY_VERIFY(!info->isBusy());
        QCOMPARE(top(), info);
        QVERIFY(!AccountManager::instance().isLogin());
        QCOMPARE(info->nicknameField()->text(), QStringLiteral("Bo"));
    }

    void passwordRecoveryReturnsToSignIn()
    {
        m_accounts->addAccount(QStringLiteral("a@b.c"), QStringLiteral("oldpass"));
        auto* login = open<LoginPage>();
        login->accountField()->edit()->setText(QStringLiteral("a@b.c"));
        login->forgetButton()->click();
        QPointer<RegisterVerifyPage> verify = qobject_cast<RegisterVerifyPage*>(top());
        QVERIFY(verify);
        askCode(verify, QStringLiteral("a@b.c"));
        verify->codeField()->edit()->setText(m_accounts->nextCode);
        verify->next();
        QPointer<SetPwdPage> setPwd = qobject_cast<SetPwdPage*>(top());
        QVERIFY(setPwd);
        // The blanks around the password are dropped before hashing: the digest stored by the
        // service is compared with that of "newpass".
        setPwd->passwordField()->edit()->setText(QStringLiteral("  newpass  "));
        setPwd->next();
        QVERIFY(setPwd->isBusy());
        setPwd->next(); // busy: nothing more
        QTRY_VERIFY(setPwd.isNull() && verify.isNull());
        QCOMPARE(top(), login);
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("account/setpwd")).size(), 1);
        QCOMPARE(m_accounts->passwordDigest(QStringLiteral("a@b.c")),
                 QString::fromLatin1(QCryptographicHash::hash("newpass", QCryptographicHash::Md5).toHex()));
        // The success event is the only one recorded. Recovery does not sign the user in, so the
        // account change event must be absent.
        QCOMPARE(m_events, QStringList{QStringLiteral("account.setpwd.success")});
        // The user comes back to the same sign-in page, with the account still filled in and the
        // password left for them to type.
        QCOMPARE(login->accountField()->text(), QStringLiteral("a@b.c"));
        QCOMPARE(login->passwordField()->text(), QString());
    }

    void refusedRecoveryStays()
    {
        m_api->server.enqueueReply(QStringLiteral("account"), QStringLiteral("setpwd"),
                                   ServerReply::error(500, QStringLiteral("busy")));
        // The one-character code gets as far as the server, since the six-digit check belongs to
        // the verification page.
        auto* setPwd = open<SetPwdPage>(SetPwdPage::kModeFindPassword, QStringLiteral("nobody@b.c"),
                                        QStringLiteral("1"));
        setPwd->passwordField()->edit()->setText(QStringLiteral("123456"));
        setPwd->next();
        QTRY_VERIFY(!setPwd->isBusy());
        QCOMPARE(top(), setPwd);
        QCOMPARE(setPwd->passwordField()->text(), QStringLiteral("123456"));
        QVERIFY(m_events.isEmpty());
        // A refusal that is not about the code shows the server's text as a toast and keeps the
        // typed password. Refusals of the code go to the verification page, see
        // serviceRefusalShowsOnTheCodeField.
        QCOMPARE(m_api->toasts.texts(), QStringList{QStringLiteral("busy")});
    }

    void bindForUserWithAnAccountClosesOnlyVerification()
    {
        const QString uid = m_accounts->addAccount(QStringLiteral("13800000000"), QStringLiteral("123456"));
        User user(uid);
        user.phone = QStringLiteral("13800000000");
        m_api->server.addUser(uid, QStringLiteral("tok"));
        QVERIFY(AccountManager::instance().onPreLogin(user, QStringLiteral("tok")));
        QVERIFY(AccountManager::instance().afterLogin());
        // Drops what the sign-in recorded, so the list below holds only the events of the binding.
        m_events.clear();
        QPointer<RegisterVerifyPage> verify = open<RegisterVerifyPage>(3);
        askCode(verify, QStringLiteral("me@b.c"));
        verify->codeField()->edit()->setText(m_accounts->nextCode);
        verify->next();
        QTRY_VERIFY(verify.isNull());
        QCOMPARE(top(), m_root);
        const ServerRequest bind = m_api->server.requestsTo(QStringLiteral("account/bindaccount")).constFirst();
        QCOMPARE(bind.field(QStringLiteral("uid")), uid);
        // No password is asked for on this path, yet the request still carries a digest in this
        // field.
        QCOMPARE(bind.field(QStringLiteral("pwd")), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
        QCOMPARE(AccountManager::instance().user()->email, std::optional<QString>(QStringLiteral("me@b.c")));
        // Binding refreshes the user already signed in and must not count as a change of account.
        QCOMPARE(m_events, QStringList{QStringLiteral("account.refresh")});
    }

    void bindForUserWithoutAccountAsksForPassword()
    {
        signInAs(QStringLiteral("4001"), std::nullopt);
        m_events.clear();
        QPointer<RegisterVerifyPage> verify = open<RegisterVerifyPage>(3);
        askCode(verify, QStringLiteral("me@b.c"));
        verify->codeField()->edit()->setText(m_accounts->nextCode);
        verify->next();
        QPointer<SetPwdPage> setPwd = qobject_cast<SetPwdPage*>(top());
        QVERIFY(setPwd);
        // The verification page waits below, for a code the service might refuse.
        QVERIFY(!verify.isNull());
        // Next has only opened the password page. The bind request waits until the password is
        // there, because it carries both the code and the password.
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("account/bindaccount")).size(), 0);
        setPwd->passwordField()->edit()->setText(QStringLiteral("abcdef"));
        setPwd->next();
        QTRY_VERIFY(setPwd.isNull() && verify.isNull());
        QCOMPARE(top(), m_root);
        const ServerRequest bind = m_api->server.requestsTo(QStringLiteral("account/bindaccount")).constFirst();
        QCOMPARE(bind.field(QStringLiteral("pwd")),
                 QString::fromLatin1(QCryptographicHash::hash("abcdef", QCryptographicHash::Md5).toHex()));
        QCOMPARE(m_accounts->userIdOf(QStringLiteral("me@b.c")), QStringLiteral("4001"));
        QCOMPARE(AccountManager::instance().user()->email, std::optional<QString>(QStringLiteral("me@b.c")));
    }

    void refusedBindStaysOnPasswordPage()
    {
        signInAs(QStringLiteral("4002"), std::nullopt);
        m_api->server.enqueueReply(QStringLiteral("account"), QStringLiteral("bindaccount"),
                                   ServerReply::error(4010, QStringLiteral("account already registered")));
        // The refusal is about the account and not the code, so the password page stays on top
        // rather than giving way to the verification page.
        auto* setPwd = open<SetPwdPage>(SetPwdPage::kModeBind, QStringLiteral("me@b.c"), QStringLiteral("000"));
        setPwd->passwordField()->edit()->setText(QStringLiteral("abcdef"));
        setPwd->next();
        QTRY_COMPARE(m_api->server.requestsTo(QStringLiteral("account/bindaccount")).size(), 1);
        QTRY_VERIFY(!setPwd->isBusy());
        QCOMPARE(top(), setPwd);
    }

    void serviceRefusalShowsOnTheCodeField_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("hasPhone");
        // The rows differ in which page sends the code. Registration uses the info page, recovery
        // and binding without an account use the password page, and binding with a phone sends it
        // from the verification page. hasPhone is read only in mode 3.
        QTest::newRow("registration") << 0 << false;
        QTest::newRow("find password") << 1 << false;
        QTest::newRow("bind for a user with a phone") << 3 << true;
        QTest::newRow("bind for a user without an account") << 3 << false;
    }
    void serviceRefusalShowsOnTheCodeField()
    {
        QFETCH(int, mode);
        QFETCH(bool, hasPhone);
        const QString account = QStringLiteral("me@b.c");
        QString uid = QStringLiteral("4001");
        if (mode == 1)
            m_accounts->addAccount(account, QStringLiteral("oldpass"));
        if (mode == 3 && hasPhone)
            uid = signInWithPhone();
        else if (mode == 3)
            signInAs(uid, std::nullopt);
        QPointer<RegisterVerifyPage> verify = open<RegisterVerifyPage>(mode);
        askCode(verify, account);
        // The code goes with the request after it, whichever page sends that.
        const auto goOn = [this, verify](const QString& code) {
            verify->codeField()->edit()->setText(code);
            verify->next();
            if (auto* info = qobject_cast<RegisterInfoPage*>(top())) {
                info->nicknameField()->edit()->setText(QStringLiteral("Bo"));
                info->passwordField()->edit()->setText(QStringLiteral("123456"));
                info->submit();
            } else if (auto* setPwd = qobject_cast<SetPwdPage*>(top())) {
                setPwd->passwordField()->edit()->setText(QStringLiteral("abcdef"));
                setPwd->next();
            }
        };
        goOn(QStringLiteral("000000"));
        // The service allows five tries, so the first wrong code leaves 5 - 1 = 4.
        QTRY_COMPARE(verify->codeField()->error(), std::optional<QString>(S::verify_code_wrong_left().arg(4)));
        // The page that sent the code has to close by itself, so that the user sees the error
        // beside the field to correct.
        QTRY_COMPARE(top(), static_cast<QWidget*>(verify.data()));
        QVERIFY(m_api->toasts.texts().isEmpty());
        // In mode 3 the user was signed in from the start, so only the other modes can check that
        // nobody is signed in.
        QVERIFY(!AccountManager::instance().isLogin() || mode == 3);

        // One wrong try does not use up the code: the right one is accepted without asking for
        // another.
        goOn(m_accounts->nextCode);
        QTRY_VERIFY(verify.isNull());
        QCOMPARE(top(), m_root);
        switch (mode) {
        case 0:
            QCOMPARE(AccountManager::instance().user()->name, std::optional<QString>(QStringLiteral("Bo")));
            break;
        case 1:
            QCOMPARE(m_accounts->passwordDigest(account),
                     QString::fromLatin1(QCryptographicHash::hash("abcdef", QCryptographicHash::Md5).toHex()));
            break;
        default:
            QCOMPARE(m_accounts->userIdOf(account), uid);
            QCOMPARE(AccountManager::instance().user()->email, std::optional<QString>(account));
        }
    }

    void codeWaitAndExpiryShowOnTheCodeField()
    {
        signInWithPhone();
        QPointer<RegisterVerifyPage> verify = open<RegisterVerifyPage>(3);
        askCode(verify, QStringLiteral("me@b.c"));
        // Total of bind requests so far. Comparing it after each try proves that every code
        // reaches the service, even during the wait, so the wait and expiry messages are the
        // service's answers.
        int sent = 0;
        const auto tryCode = [&](const QString& code) {
            verify->codeField()->edit()->setText(code);
            verify->next();
            ++sent;
            QTRY_COMPARE(int(m_api->server.requestsTo(QStringLiteral("account/bindaccount")).size()), sent);
            QTRY_VERIFY(!verify->state()->isBinding());
        };
        // Four wrong codes, "000004" down to "000001", leave 4, 3, 2 and 1 tries.
        for (int left = 4; left >= 1; --left) {
            tryCode(QStringLiteral("00000%1").arg(left));
            QCOMPARE(verify->codeField()->error(), std::optional<QString>(S::verify_code_wrong_left().arg(left)));
        }
        // The fifth wrong code makes the account wait; meanwhile even the right one does.
        tryCode(QStringLiteral("000000"));
        QCOMPARE(verify->codeField()->error(), std::optional<QString>(S::verify_code_wait().arg(30)));
        // Ten of the thirty seconds pass, so the message must count down to 20, even for the right
        // code.
        m_clock->advanceMs(10'000);
        tryCode(m_accounts->nextCode);
        QCOMPARE(verify->codeField()->error(), std::optional<QString>(S::verify_code_wait().arg(20)));
        // After the wait the code is gone: five wrong tries used it up.
        m_clock->advanceMs(21'000);
        tryCode(m_accounts->nextCode);
        QCOMPARE(verify->codeField()->error(), std::optional<QString>(S::verify_code_expired()));
        QVERIFY(m_api->toasts.texts().isEmpty());
        // More than a minute has now passed since the first code request, so the page's ten-second
        // limit for this account text is over. The new code then works, which shows that the
        // used-up tries do not count against it.
        m_clock->advanceMs(30'000);
        askCode(verify, QStringLiteral("me@b.c"));
        verify->codeField()->edit()->setText(m_accounts->nextCode);
        verify->next();
        QTRY_VERIFY(verify.isNull());
        QCOMPARE(AccountManager::instance().user()->email, std::optional<QString>(QStringLiteral("me@b.c")));
    }
};

ZV_TEST_MAIN(TestRegisterVerifyPage)
#include "tst_register_verify_page.moc"
