/*
 * Runs the account deletion flow through its real pages and checks what the user, the navigator
 * and the server are left with. The risk page sends a user to the password page or to the
 * third-party authorisation page, depending on the platform the user signed in with. A test signs
 * a user in, presses the page's delete action and then compares the recorded requests, the
 * server's accounts, the login state and the stored login_account. Replies arrive through the
 * event loop, so outcomes that depend on them are polled with the QTRY macros.
 */
#include "core/kv.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "net/api/password_digest.h"
#include "support/profile_screen_fixture.h"
#include "support/recording_social_sign_in_kit.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/account/account_text_field.h"
#include "ui/kit/process_button.h"
#include "ui/profile/account_info_page.h"
#include "ui/profile/delete_account_by_auth.h"
#include "ui/profile/delete_account_by_pwd.h"
#include "ui/profile/delete_accoutn_step1.h"

#include <QLineEdit>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

class TestAccountDeletion : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init and dropped by cleanup for each test and data row. Exact request counts,
    // such as the two cancelaccount calls in passwordDeletion, depend on starting from a new
    // server.
    std::unique_ptr<ProfileScreenFixture> m_env;

    // Callers take first() and last() from this list as the earliest and the latest attempt.
    QList<ServerRequest> requests(const QString& path) const { return m_env->api->server.requestsTo(path); }

    // The profile page with the risk page over it, as the deletion entry leaves them.
    QPointer<AccountInfoPage> openRiskPage()
    {
        // Held in a QPointer because a completed deletion also closes this page. passwordDeletion
        // waits for the pointer to turn null.
        QPointer<AccountInfoPage> profile = BasePage::create<AccountInfoPage>();
        m_env->push(profile);
        m_env->push(BasePage::create<DeleteAccoutnStep1>());
        return profile;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<ProfileScreenFixture>(QStringLiteral("deletion"));
        // A failed check in init makes Qt Test skip the test function, so tests need not check the
        // fixture again.
        QVERIFY(m_env->ready);
        // Seeded so that a completed deletion can be seen to clear it and a refused one to leave
        // it alone.
        KV::saveSysString(QStringLiteral("login_account"), QStringLiteral("13800000000"));
    }
    void cleanup() { m_env.reset(); }

    // The platform number alone decides the route: 2 and 6 lead to the password page, while 3, 5,
    // 7 and 10 lead to the authorisation page.
    void riskPageRoutesByLoginKind_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<bool>("byPassword");
        QTest::newRow("phone") << 2 << true;
        QTest::newRow("e-mail") << 6 << true;
        QTest::newRow("weibo") << 3 << false;
        QTest::newRow("qq") << 5 << false;
        QTest::newRow("wechat") << 7 << false;
        QTest::newRow("apple") << 10 << false;
    }
    void riskPageRoutesByLoginKind()
    {
        QFETCH(int, platform);
        QFETCH(bool, byPassword);
        const QString uid = m_env->accounts->addAccount("13800000000", "secret1");
        // The same phone account serves all rows. Only the platform given at sign-in varies, so a
        // different route can come from nothing else.
        m_env->signIn(uid, platform);
        openRiskPage();
        auto* risk = qobject_cast<DeleteAccoutnStep1*>(m_env->top());
        QVERIFY(risk);
        // Taken while the risk page is on top. The next page has to replace it: a plain push would
        // leave the risk page in the stack and the depth one higher.
        const int depth = m_env->navigator()->depth();
        risk->next();
        QTRY_VERIFY(!m_env->navigator()->pages().contains(risk));
        QCOMPARE(m_env->navigator()->depth(), depth);
        // Both casts are checked in each row, so a page of neither type fails as well as the wrong
        // one of the two.
        QCOMPARE(qobject_cast<DeleteAccountByPwd*>(m_env->top()) != nullptr, byPassword);
        QCOMPARE(qobject_cast<DeleteAccountByAuth*>(m_env->top()) != nullptr, !byPassword);
    }

    // The limit counts characters after trimming. "abc " has four characters as typed but three
    // once trimmed, so the button stays disabled, while " abcd" trims to four and enables it.
    void passwordButtonNeedsFourTrimmedCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("three") << "abc" << false;
        QTest::newRow("three and a blank") << "abc " << false;
        QTest::newRow("three padded") << "  abc  " << false;
        QTest::newRow("four after a blank") << " abcd" << true;
        QTest::newRow("four") << "abcd" << true;
    }
    void passwordButtonNeedsFourTrimmedCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        auto* page = BasePage::create<DeleteAccountByPwd>();
        m_env->push(page);
        QVERIFY(!page->deleteButton()->isEnabled());
        // There is no wait after this call, so the button has to be updated within the text change
        // itself.
        page->passwordField()->edit()->setText(typed);
        QCOMPARE(page->deleteButton()->isEnabled(), enabled);
        QCOMPARE(page->isPasswordValid(), enabled);
    }

    void passwordDeletion()
    {
        const QString uid = m_env->accounts->addAccount("13800000000", "secret1");
        m_env->signIn(uid, User::kPlatformPhone);
        QPointer<AccountInfoPage> profile = openRiskPage();
        // The cast is used unchecked because openRiskPage has just put this page on top.
        qobject_cast<DeleteAccoutnStep1*>(m_env->top())->next();
        QTRY_VERIFY(qobject_cast<DeleteAccountByPwd*>(m_env->top()));
        QPointer<DeleteAccountByPwd> page = qobject_cast<DeleteAccountByPwd*>(m_env->top());

        // A wrong password is refused: still signed in, the button usable again.
        page->passwordField()->edit()->setText("wrong-one");
        // The busy state must be set before startDelete returns, since it is checked with no wait.
        // The poll after it then covers the server's refusal.
        page->startDelete();
        QVERIFY(page->isDeleting());
        QTRY_VERIFY(!page->isDeleting());
        QVERIFY(AccountManager::instance().isLogin());
        QVERIFY(m_env->accounts->hasUser(uid));
        QCOMPARE(KV::getSysString("login_account"), QString("13800000000"));

        // The trimmed password deletes the account.
        page->passwordField()->edit()->setText("  secret1 ");
        page->startDelete();
        // Signing out is the sign that the server accepted the deletion, so the checks on requests
        // and accounts come after this wait.
        QTRY_VERIFY(!AccountManager::instance().isLogin());
        // One request is the refused attempt and the other the accepted one, so last() below is
        // the attempt with the right password.
        QCOMPARE(requests("account/cancelaccount").size(), 2);
        // The password travels as a hex digest. Typing "  secret1 " has to give the digest of
        // "secret1", which proves that trimming comes before hashing.
        QCOMPARE(requests("account/cancelaccount").last().field("pwd"), PasswordDigest::of("secret1").hex());
        QVERIFY(!m_env->accounts->hasUser(uid));
        QVERIFY(KV::getSysString("login_account").isEmpty());
        // Both pages of the flow must be destroyed, not merely covered, before the root is
        // expected on top.
        QTRY_VERIFY(!page);
        QTRY_VERIFY(!profile);
        QCOMPARE(m_env->top(), m_env->root);
    }

    void weiboDeletionSendsTheKitsToken()
    {
        // The kit is not passed to the page, yet kit.asked below shows that the page reaches it.
        // It therefore has to exist before startDelete runs.
        RecordingSocialSignInKit kit;
        // The id and token match the account added on the server. They come back below as ptuid
        // and access_token, which shows that the page forwards the kit's answer.
        kit.answer = {SocialSignInKit::Status::Authorized, "wb-1", "access-1", {}};
        const QString uid = m_env->accounts->addSocialAccount(3, "wb-1", "access-1", "Weibo Ann");
        m_env->signIn(uid, User::kPlatformWeibo);
        auto* page = BasePage::create<DeleteAccountByAuth>();
        m_env->push(page);
        QVERIFY(page->tipsText().contains(S::platform_weibo()));
        page->startDelete();
        QTRY_VERIFY(!AccountManager::instance().isLogin());
        // Comparing the whole list also proves that the kit was asked once and for no other
        // platform.
        QCOMPARE(kit.asked, QList<int>{User::kPlatformWeibo});
        const ServerRequest sent = requests("account/cancelthirdaccount").first();
        QCOMPARE(sent.field("pt"), QString("3"));
        QCOMPARE(sent.field("ptuid"), QString("wb-1"));
        QCOMPARE(sent.field("access_token"), QString("access-1"));
        // The account is named by platform, platform user id and token, so a uid in the request
        // counts as an error.
        QVERIFY(!sent.hasField("uid"));
        QVERIFY(!m_env->accounts->hasUser(uid));
        QVERIFY(KV::getSysString("login_account").isEmpty());
    }

    void authorisationTipsReadAsOneSentence()
    {
        // The expected sentence is a literal in English, so that language is loaded before the
        // page builds its text. Comparing the full sentence also catches a missing or doubled
        // space around the platform name.
        S::load(AppLocale(QStringLiteral("en")));
        const QString uid = m_env->accounts->addSocialAccount(3, "wb-1", "access-1", "Weibo Ann");
        m_env->signIn(uid, User::kPlatformWeibo);
        auto* page = BasePage::create<DeleteAccountByAuth>();
        m_env->push(page);
        QCOMPARE(page->tipsText(), QStringLiteral("Your account was registered with Weibo and can be deleted "
                                                  "only after you verify it with Weibo authorization."));
    }

    void refusedTokenKeepsTheUser()
    {
        RecordingSocialSignInKit kit;
        // The server knows this account by the token "fresh", so the kit's "stale" one is refused
        // although the authorisation itself succeeded.
        kit.answer = {SocialSignInKit::Status::Authorized, "qq-1", "stale", {}};
        const QString uid = m_env->accounts->addSocialAccount(5, "qq-1", "fresh", "QQ Ann");
        m_env->signIn(uid, User::kPlatformQQ);
        auto* page = BasePage::create<DeleteAccountByAuth>();
        m_env->push(page);
        page->startDelete();
        // Waiting for the request first makes the next wait meaningful. Otherwise an attempt that
        // had not gone out could pass as a finished one.
        QTRY_COMPARE(requests("account/cancelthirdaccount").size(), 1);
        QTRY_VERIFY(!page->isDeleting());
        QVERIFY(AccountManager::instance().isLogin());
        QVERIFY(m_env->accounts->hasUser(uid));
    }

    // Qt Test calls this once, before init runs for the rows, so the expected texts are in the
    // language loaded at that moment.
    void authorisationFailuresOnlyToast_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<bool>("available");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        // Shared by two rows: a kit that reports failure and a kit that is not available must give
        // the same message.
        const QString failed = S::platform_weibo() + " " + S::auth_cancel_suffix();
        QTest::newRow("weibo cancelled")
            << 3 << true << int(SocialSignInKit::Status::Cancelled) << S::auth_weibo_cancel();
        QTest::newRow("weibo failed") << 3 << true << int(SocialSignInKit::Status::Failed) << failed;
        QTest::newRow("no weibo kit") << 3 << false << 0 << failed;
        QTest::newRow("qq failed") << 5 << true << int(SocialSignInKit::Status::Failed)
                                   << "QQ " + S::auth_cancel_suffix();
        // For WeChat and Apple the expected message says where such a login is supported, even
        // though the kit reports itself available.
        QTest::newRow("wechat") << 7 << true << 0
                                << S::only_ios_android_support_auth_prefix() + " " + S::platform_wechat() +
                                       " " + S::login();
        QTest::newRow("apple") << 10 << true << 0
                               << S::only_ios_support_auth_prefix() + " AppleID " + S::login();
    }
    void authorisationFailuresOnlyToast()
    {
        QFETCH(int, platform);
        QFETCH(bool, available);
        QFETCH(int, status);
        QFETCH(QString, toast);
        ToastRecorder toasts;
        RecordingSocialSignInKit kit;
        kit.available = available;
        kit.answer = {SocialSignInKit::Status(status), {}, {}, {}};
        // The account stays a Weibo one in all rows. That does not matter here, because the
        // attempt must end before a request reaches the server.
        const QString uid = m_env->accounts->addSocialAccount(3, "wb-1", "access-1", "Ann");
        m_env->signIn(uid, platform);
        auto* page = BasePage::create<DeleteAccountByAuth>();
        m_env->push(page);
        page->startDelete();
        // The whole list is compared, so a second toast would fail the test too.
        QTRY_COMPARE(toasts.texts(), QStringList{toast});
        QVERIFY(requests("account/cancelthirdaccount").isEmpty());
        QVERIFY(AccountManager::instance().isLogin());
        QVERIFY(!page->isDeleting());
    }

    void authorisationPageIsEmptyWhenSignedOut()
    {
        // Nobody is signed in here. The page must still be constructible, but it has no delete
        // button, so deleteButton() can return null.
        auto* page = BasePage::create<DeleteAccountByAuth>();
        m_env->push(page);
        QVERIFY(!page->deleteButton());
        QVERIFY(page->tipsText().isEmpty());
    }
};

ZV_TEST_MAIN(TestAccountDeletion)
#include "tst_account_deletion.moc"
