/*
 * Checks the profile page: its bind rows, avatar, nickname, unbinding, logout and the entry to
 * account deletion. Most tests sign in the account made by init, adjust the local user through
 * AccountManager, open the page and act on it as a user would. They then compare three copies of
 * the result: what the page shows, what AccountManager holds and what the server received or
 * stored. The page first shows a placeholder, so openPage waits for the content before a test
 * touches its rows.
 */
#include "db/user_log_dao.h"
#include "net/api/account_api.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/user_log.h"
#include "server/server_reply.h"
#include "support/profile_screen_fixture.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "support/top_dialogs.h"
#include "ui/account/avatar/avatar_change_widget.h"
#include "ui/account/register_verify_page.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/text_field_alert_content.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/profile/account_info_page.h"
#include "ui/profile/account_info_state.h"
#include "ui/profile/delete_accoutn_step1.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

class TestAccountInfoPage : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for each test, so request counts and user logs start afresh.
    std::unique_ptr<ProfileScreenFixture> m_env;
    // The phone account that init adds on the server. It is not signed in yet, because tests
    // choose when and with which platform to sign in.
    QString m_uid;

    AccountInfoPage* openPage()
    {
        auto* page = BasePage::create<AccountInfoPage>();
        m_env->push(page);
        // A failing QTRY_VERIFY executes a plain return, which would not compile in a function
        // that returns a pointer. The lambda takes that return; the failure is still recorded, and
        // the page is handed back in either case.
        [&] { QTRY_VERIFY(page->showsContent()); }();
        return page;
    }
    QList<ServerRequest> requests(const QString& path) const { return m_env->api->server.requestsTo(path); }
    static void confirmTopDialog(QWidget* context)
    {
        // A failed check leaves this helper only. The test is marked as failed, but the caller
        // goes on to its next line.
        ZVDialogReact* dialog = topReactDialog(context);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    }
    static QString trailingText(OptionItem* row)
    {
        // A row without a label in its trailing part gives an empty string, so a comparison with
        // the expected value fails normally instead of reading a missing label.
        const auto labels = row->trailing()->findChildren<QLabel*>();
        return labels.isEmpty() ? QString() : labels.first()->text();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<ProfileScreenFixture>(QStringLiteral("profile"));
        QVERIFY(m_env->ready);
        m_uid = m_env->accounts->addAccount(QStringLiteral("13800000000"), QStringLiteral("secret1"));
    }
    void cleanup() { m_env.reset(); }

    void placeholderUntilReady()
    {
        m_env->signIn(m_uid, User::kPlatformPhone);
        auto* page = BasePage::create<AccountInfoPage>();
        m_env->push(page);
        // Checked before the event loop runs again, so the content must not be ready straight
        // after the push.
        QVERIFY(!page->showsContent());
        QTRY_VERIFY(page->showsContent());
    }

    // The row for the kind the user signed in with is left out. A phone row needs a bound phone,
    // whereas an e-mail row also appears unbound. So a Weibo user with neither gets just the
    // e-mail row marked as not bound, and an e-mail user without a phone gets no rows.
    void bindRowsFollowTheLoginKind_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("rows"); // title=value
        QTest::newRow("phone kind, no e-mail") << 2 << "138"
                                               << "" << QStringList{S::bind_email() + "=" + S::bind_not()};
        QTest::newRow("e-mail kind with phone") << 6 << "138"
                                                << "a@b.c" << QStringList{S::bind_phone() + "=138"};
        QTest::newRow("e-mail kind, no phone") << 6 << ""
                                               << "a@b.c" << QStringList{};
        QTest::newRow("weibo with both")
            << 3 << "138"
            << "a@b.c" << QStringList{S::bind_phone() + "=138", S::bind_email() + "=a@b.c"};
        QTest::newRow("weibo without phone") << 3 << ""
                                             << "" << QStringList{S::bind_email() + "=" + S::bind_not()};
    }
    void bindRowsFollowTheLoginKind()
    {
        QFETCH(int, platform);
        QFETCH(QString, phone);
        QFETCH(QString, email);
        QFETCH(QStringList, rows);
        // The user is built by hand and not signed in, because bindRows works from the User it is
        // given. Empty columns leave the optional fields unset rather than set to an empty text.
        User user("7");
        user.platform = platform;
        if (!phone.isEmpty())
            user.phone = phone;
        if (!email.isEmpty())
            user.email = email;
        QStringList got;
        // An absent value is written out as the "not bound" text, so one string per row covers
        // title, value and order.
        for (const AccountBind& bind : AccountInfoState::bindRows(user))
            got << bind.title + "=" + bind.value.value_or(S::bind_not());
        QCOMPARE(got, rows);
    }

    void accountRowNamesTheSignInAccount_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("title");
        QTest::newRow("en") << "en"
                            << "Account";
        QTest::newRow("zh") << "zh" << QString::fromUtf8("\xe8\xb4\xa6\xe5\x8f\xb7");
    }
    void accountRowNamesTheSignInAccount()
    {
        QFETCH(QString, lang);
        QFETCH(QString, title);
        // The language has to be loaded before the page is opened, since the row titles are
        // compared in it.
        S::load(AppLocale(lang));
        const User user = m_env->signIn(m_uid, User::kPlatformPhone);
        AccountInfoPage* page = openPage();
        QStringList shown;
        // Rows are found by their value, not their title, so the title can be what is tested.
        // Exactly one row may show the account name.
        for (OptionItem* row : page->findChildren<OptionItem*>()) {
            if (trailingText(row) == user.getAccount())
                shown << row->titleLabel()->text();
        }
        // The row shows the account the user signs in with, not a sign-up action.
        QCOMPARE(shown, QStringList{title});
        // The loaded language outlives this test, so English is put back for the ones that follow.
        S::load(AppLocale(QStringLiteral("en")));
    }

    void avatarIsSentOnceWhenLeaving()
    {
        const User user = m_env->signIn(m_uid, User::kPlatformPhone);
        QVERIFY(!user.avatar);
        AccountManager& manager = AccountManager::instance();
        User withAvatar = *manager.user();
        withAvatar.avatar = QStringLiteral("https://avatar.example/original.png");
        // Passing false keeps this change local. The later check that no user/update request was
        // sent would fail otherwise.
        QVERIFY(manager.updateInfo(withAvatar, false));

        auto* page = openPage();
        page->avatar()->randomAvatar();
        // Replacing an existing avatar asks for confirmation the first time. The two draws after
        // it go through without another dialog.
        confirmTopDialog(page);
        page->avatar()->randomAvatar();
        page->avatar()->randomAvatar();
        const QString third = page->avatar()->currentAvatar();
        QVERIFY(third.startsWith("http"));
        // Three draws have been made and nothing is sent while the page is open. The update
        // belongs to leaving it.
        QVERIFY(requests("user/update").isEmpty());

        QVERIFY(m_env->navigator()->pop());
        // The pop sends one request for the three draws, carrying the last avatar.
        QTRY_COMPARE(requests("user/update").size(), 1);
        const QJsonObject sent =
            QJsonDocument::fromJson(requests("user/update").first().field("v").toUtf8()).object();
        // Comparing the whole object proves that the update holds the changed field and no other
        // part of the user.
        QCOMPARE(sent, (QJsonObject{{"avatar", third}}));
        QCOMPARE(manager.user()->avatar, std::optional<QString>(third));
        // The server's copy is polled separately, because a recorded request does not yet mean a
        // stored avatar.
        QTRY_COMPARE(m_env->accounts->user(m_uid).value("avatar").toString(), third);
        const QList<UserLog> logs = UserLogDao().listAll().value();
        QCOMPARE(logs.size(), 1);
        QCOMPARE(logs.first().tag, std::optional<QString>("ChangeAvatar"));
        // The log joins the avatar from before the page was opened and the final one with a CRLF.
        // The first two draws leave no trace in it.
        QCOMPARE(logs.first().message, "old=https://avatar.example/original.png\r\n" + third);
    }

    void userWithoutAvatarGetsARandomOne()
    {
        m_env->signIn(m_uid, User::kPlatformPhone);
        QVERIFY(!AccountManager::instance().user()->avatar);
        // Opening the page is enough to draw an avatar for a user who has none, with no tap and no
        // dialog.
        auto* page = openPage();
        const QString drawn = page->avatar()->currentAvatar();
        QVERIFY(drawn.startsWith("http"));
        QVERIFY(m_env->navigator()->pop());
        QTRY_COMPARE(requests("user/update").size(), 1);
        QCOMPARE(AccountManager::instance().user()->avatar, std::optional<QString>(drawn));
        const QList<UserLog> logs = UserLogDao().listAll().value();
        QCOMPARE(logs.size(), 1);
        // Only the end of the message is compared, which leaves open how the missing old avatar is
        // written.
        QVERIFY(logs.first().message.endsWith("\r\n" + drawn));
    }

    void unchangedAvatarSendsNothing()
    {
        m_env->signIn(m_uid, User::kPlatformPhone);
        User withAvatar = *AccountManager::instance().user();
        withAvatar.avatar = QStringLiteral("https://avatar.example/original.png");
        QVERIFY(AccountManager::instance().updateInfo(withAvatar, false));
        openPage();
        QVERIFY(m_env->navigator()->pop());
        // An absent request cannot be polled for, so the test gives a late one 100 ms to turn up.
        QTest::qWait(100);
        QVERIFY(requests("user/update").isEmpty());
        QVERIFY(UserLogDao().listAll().value().isEmpty());
    }

    void nickname_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("blank") << "   " << false << "Ann";
        QTest::newRow("unchanged") << "Ann" << false << "Ann";
        // The typed text is compared before trimming: " Ann " differs from "Ann", so a request
        // goes out even though the stored name ends up the same. Typing exactly "Ann" sends
        // nothing.
        QTest::newRow("padded same name") << " Ann " << true << "Ann";
        QTest::newRow("new name") << " Annie " << true << "Annie";
    }
    void nickname()
    {
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        QFETCH(QString, shown);
        ToastRecorder toasts;
        m_env->signIn(m_uid, User::kPlatformPhone);
        User named = *AccountManager::instance().user();
        named.name = QStringLiteral("Ann");
        // Stored locally so that the dialog and the row start from a known name.
        QVERIFY(AccountManager::instance().updateInfo(named, false));
        auto* page = openPage();
        page->editNickname();
        TextFieldAlertContent* dialog = topCodeDialog(page);
        QVERIFY(dialog);
        // The dialog must open with the current name filled in, otherwise the "unchanged" row
        // would not test an untouched field.
        QCOMPARE(dialog->field()->text(), QString("Ann"));
        dialog->field()->setText(typed);
        dialog->confirm();
        if (sent) {
            QTRY_COMPARE(requests("user/update").size(), 1);
            QTRY_COMPARE(AccountManager::instance().user()->name, std::optional<QString>(shown));
            QCOMPARE(m_env->accounts->user(m_uid).value("name").toString(), shown);
        } else {
            // As with the avatar, a fixed wait stands in for polling when the expected result is
            // that nothing happens.
            QTest::qWait(100);
            QVERIFY(requests("user/update").isEmpty());
        }
        QCOMPARE(trailingText(page->rowTitled(S::nickname())), shown);
        // Works in both directions: the hint must appear for the blank row and must be absent for
        // the others.
        QCOMPARE(toasts.texts().contains(S::nickname_input_hint()), typed.trimmed().isEmpty());
    }

    void unbindRefusedKeepsTheRow()
    {
        // The e-mail of a phone account; the server refuses the unbind.
        m_env->api->server.enqueueReply("account", "unbind", ServerReply::error(4011, "refused"));
        // The e-mail is added to the local user only. That is enough here, because the queued
        // error answers the unbind whatever the server has stored.
        User user = m_env->signIn(m_uid, User::kPlatformPhone);
        user.email = QStringLiteral("ann@example.com");
        QVERIFY(AccountManager::instance().updateInfo(user, false));
        auto* page = openPage();
        OptionItem* row = page->rowTitled(S::bind_email());
        QVERIFY(row);
        row->tap();
        confirmTopDialog(page);
        // The start of the unbinding is awaited before its end. Waiting just for "not unbinding"
        // would pass at once if the work had not begun.
        QTRY_VERIFY(page->state()->isUnbinding(User::kPlatformEmail));
        QTRY_VERIFY(!page->state()->isUnbinding(User::kPlatformEmail));
        QCOMPARE(requests("account/unbind").size(), 1);
        QCOMPARE(requests("account/unbind").first().field("pt"), QString("6"));
        // The row is looked up again instead of using the earlier pointer, so the check also holds
        // if the page has rebuilt its rows.
        QTRY_COMPARE(trailingText(page->rowTitled(S::bind_email())), QString("ann@example.com"));
        QVERIFY(page->rowTitled(S::bind_email())->findChildren<ActivityIndicator*>().isEmpty());
        QCOMPARE(AccountManager::instance().user()->email, std::optional<QString>("ann@example.com"));
    }

    void unbindEmailAgainstTheServer()
    {
        // Asking for a code comes first, because the bind call below has to present the code that
        // the server issued, read from nextCode. waitFor keeps the event loop running until the
        // reply is in.
        QCOMPARE(QCoro::waitFor(AccountAPI().getVerifyCode("ann@example.com", AccountAPI::kCodeBind)).ec,
                 std::optional<int>(200));
        m_env->signIn(m_uid, User::kPlatformPhone);
        QVERIFY(
            QCoro::waitFor(AccountAPI().bindAccount(m_uid, "ann@example.com", m_env->accounts->nextCode, ""))
                .isSuccess());
        // The bind went straight to the API and not through the page, so the local user is given
        // the e-mail by hand. Without it the tap would start a binding instead of an unbinding.
        User user = *AccountManager::instance().user();
        user.email = QStringLiteral("ann@example.com");
        QVERIFY(AccountManager::instance().updateInfo(user, false));
        auto* page = openPage();
        page->tapBind(User::kPlatformEmail);
        confirmTopDialog(page);
        QTRY_COMPARE(trailingText(page->rowTitled(S::bind_email())), S::bind_not());
        // The e-mail may end up unset or empty; both count as unbound.
        QVERIFY(!AccountManager::instance().user()->email ||
                AccountManager::instance().user()->email->isEmpty());
    }

    void bindEmailOpensVerification()
    {
        m_env->signIn(m_uid, User::kPlatformPhone);
        auto* page = openPage();
        // The user has no e-mail yet, so the tap opens the verification page directly. With an
        // e-mail the same tap asks to unbind it.
        page->tapBind(User::kPlatformEmail);
        QVERIFY(qobject_cast<RegisterVerifyPage*>(m_env->top()));
    }

    void logoutSignsOutEvenWhenTheServerFails()
    {
        // The queued error answers the next logout call. The user must be signed out locally all
        // the same, and the failed request must not be repeated.
        m_env->api->server.enqueueReply("account", "logout", ServerReply::error(500, "down"));
        m_env->signIn(m_uid, User::kPlatformPhone);
        QPointer<AccountInfoPage> page = openPage();
        page->confirmLogout();
        confirmTopDialog(page);
        QTRY_VERIFY(!AccountManager::instance().isLogin());
        QCOMPARE(requests("account/logout").size(), 1);
        QTRY_VERIFY(!page);
        QCOMPARE(m_env->top(), m_env->root);
    }

    void signOutElsewhereClosesThePage()
    {
        m_env->signIn(m_uid, User::kPlatformPhone);
        QPointer<AccountInfoPage> page = openPage();
        // The logout comes from the manager, not from the page's own button, so the page has to
        // notice it and close itself.
        AccountManager::instance().onLogout();
        QTRY_VERIFY(!page);
    }

    void deleteEntryOpensTheRiskPage()
    {
        m_env->signIn(m_uid, User::kPlatformPhone);
        auto* page = openPage();
        page->confirmDelete();
        ZVDialogReact* dialog = topReactDialog(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->confirmButton()->text(), S::cancel_account_view_risk());
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // The risk page is awaited because it need not be on top the moment the dialog's button is
        // clicked.
        QTRY_VERIFY(qobject_cast<DeleteAccoutnStep1*>(m_env->top()));
    }

    void registeredAsTheNamedPage()
    {
        // Registration has to come before build, which finds the page by its name.
        AccountInfoPage::registerPage();
        QWidget* page = NamedPages::build(PageNames::kAccountInfo, {{"flag", false}});
        QVERIFY(qobject_cast<AccountInfoPage*>(page));
        // The page was not pushed onto a navigator, so the test has to delete it.
        delete page;
    }
};

ZV_TEST_MAIN(TestAccountInfoPage)
#include "tst_account_info_page.moc"
