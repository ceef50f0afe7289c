/*
 * Drives the account manager through its whole life against a fresh settings folder: start-up with
 * migration of older stored forms, sign-in, profile update and sign-out. Sign-in takes two steps,
 * onPreLogin to take the user and token into use and afterLogin to announce them, with cancelLogin
 * as the way back between the two. Tests simulate a restart by dropping the in-memory state with
 * resetForTest and calling init again on the same store. The key-value store, the hooks and the
 * event bus are process-wide, so they are put back around each test.
 */
#include "core/core_hooks.h"
#include "core/encrypt.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/common_request.h"
#include "net/currency_helper.h"
#include "net/login_data.h"
#include "net/login_data_parser.h"
#include "net/login_token_refresher.h"
#include "net/net_hooks.h"
#include "net/sync_hooks.h"
#include "support/api_test_fixture.h"
#include "support/legacy_settings.h"
#include "support/temp_database.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>

using namespace zv;

namespace {

// Used both as the user id and as part of the setting names, so "u_actok2_" plus this gives
// "u_actok2_100200300", and per-user keys begin with "100200300_".
const QString kUid = QStringLiteral("100200300");

// An empty id leaves the "id" member out altogether instead of storing an empty string, which
// gives the migration table its user without an id.
QString userJson(const QString& id)
{
    QJsonObject o{{"name", "Ada"}, {"email", "ada@example.com"}, {"time", 1600000000}};
    if (!id.isEmpty())
        o.insert("id", id);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Uses the same name and time as userJson but no email. The sign-in test reads the time back
// through CoreHooks::userRegisterTime.
User makeUser(const QString& id)
{
    User u(id);
    u.name = QStringLiteral("Ada");
    u.time = 1600000000;
    return u;
}

// Reads the value with decryption on and parses it. A missing, unreadable or non-object value
// gives an empty object, so callers see a failed comparison rather than a crash.
QJsonObject decryptedObject(const QString& key)
{
    return QJsonDocument::fromJson(KV::getSysString(key, true).toUtf8()).object();
}

/// Records the events of the account and the current book, in order.
class EventLog final
{
public:
    // The listeners capture this, so the log must stay at one address and outlive any event that
    // is sent; that is why copying and moving are disabled. Entries have the form
    // "account.change=true".
    EventLog()
    {
        for (const char* name : {"account.change", "account.refresh", "book.switch"}) {
            const QString n = QString::fromLatin1(name);
            EventBus::eventBus().addListener(n, [this, n](const QVariant& v) {
                entries << n + QLatin1Char('=') + v.toString();
                // Taken inside the callback, so it shows which book was current at the moment of
                // the event, not after the whole operation. Index i here belongs to index i of
                // entries.
                bookAtEvent << BookManager::instance().getCurrentBookId();
            });
        }
    }
    // Clears the whole bus, not just the three listeners added here, so a listener that a test
    // added itself goes as well.
    ~EventLog() { EventBus::eventBus().clear(); }
    Q_DISABLE_COPY_MOVE(EventLog)

    QStringList entries;
    QList<qint64> bookAtEvent;
};

// Returns -1 when the query fails, which can't be mistaken for an empty table. The table name is
// joined into the SQL text, so pass plain literals.
int rowCount(test::TempDatabase& db, const QString& table)
{
    QSqlQuery q(db.db());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !q.next())
        return -1;
    return q.value(0).toInt();
}

} // namespace

// Qt Test runs init and cleanup around each test function and again around each data row, so rows
// don't see each other's settings. A slot ending in _data supplies the rows for the slot of the
// same name.
class TestAccountManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The order matters: the store is opened first, the hooks are reset, and installHooks comes
    // after the resets because they would otherwise undo it. The currency sign is forgotten too,
    // since it is remembered outside the store.
    void init()
    {
        KV::initAt(test::TestEnvironment::newFolder("account"));
        CoreHooks::reset();
        NetHooks::reset();
        SyncHooks::reset();
        UserApiConfigs::onLogout();
        CurrencyHelper::forgetCommonCurrencySign();
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        BookManager::instance().init();
    }
    // The hooks and listeners may hold references to a test's local variables, so they are dropped
    // here before another test can trigger them. The store is closed last.
    void cleanup()
    {
        AccountManager::instance().resetForTest();
        CoreHooks::reset();
        NetHooks::reset();
        SyncHooks::reset();
        EventBus::eventBus().clear();
        KV::close();
    }

    void migration_data()
    {
        QTest::addColumn<QString>("plainUser");  // "u_account_data"
        QTest::addColumn<QString>("plainToken"); // "u_actok_<id>", "<none>" for absent
        QTest::addColumn<QString>("storedUser"); // "u_account_datav2" as stored, "<none>" for absent
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("token"); // "<none>" for none

        const QString none = QStringLiteral("<none>");
        QTest::newRow("plain user and token moved") << userJson(kUid) << "tok-1" << none << true << "tok-1";
        QTest::newRow("plain user without token") << userJson(kUid) << none << none << true << none;
        QTest::newRow("plain empty token stays empty") << userJson(kUid) << "" << none << true << "";
        // Without an id there is no user, and the token key can't be matched to anyone, so the
        // stored "tok-1" is not picked up either.
        QTest::newRow("plain user without id") << userJson("") << "tok-1" << none << false << none;
        QTest::newRow("plain user not an object") << "[1,2]"
                                                  << "tok-1" << none << false << none;
        QTest::newRow("plain user not JSON") << "{oops"
                                             << "tok-1" << none << false << none;
        QTest::newRow("nothing stored") << "" << none << none << false << none;
        QTest::newRow("empty new form, nothing older") << "" << none << "" << false << none;
        // A damaged new form reads as absent, so the older plain copy is taken.
        QTest::newRow("new form that does not decrypt, older copy kept")
            << userJson(kUid) << "tok-1"
            << "not-a-cipher-text" << true << "tok-1";
        QTest::newRow("new form that does not decrypt, nothing older")
            << "" << none << "not-a-cipher-text" << false << none;
    }
    // Writes the older forms, starts the manager, then checks both what is held in memory and what
    // is left in the store. Signed-out rows end early because there is no moved data to look at.
    void migration()
    {
        QFETCH(QString, plainUser);
        QFETCH(QString, plainToken);
        QFETCH(QString, storedUser);
        QFETCH(bool, signedIn);
        QFETCH(QString, token);
        const QString none = QStringLiteral("<none>");
        if (!plainUser.isEmpty())
            KV::saveSysString("u_account_data", plainUser);
        if (plainToken != none)
            KV::saveSysString("u_actok_" + kUid, plainToken);
        // Saved without the encryption flag, so the text lands in the store exactly as given. That
        // is how "not-a-cipher-text" becomes a value that can't be decrypted.
        if (storedUser != none)
            KV::saveSysString("u_account_datav2", storedUser);

        const std::optional<User> user = AccountManager::instance().init();
        QCOMPARE(user.has_value(), signedIn);
        QCOMPARE(AccountManager::instance().isLogin(), signedIn);
        // A reference to the manager's own token, not a copy. It is used before resetForTest
        // further down; after that call the token is asked for afresh.
        const std::optional<QString>& held = AccountManager::instance().token();
        QCOMPARE(held.value_or(none), token);
        if (!signedIn) {
            if (storedUser != none && !storedUser.isEmpty()) // unreadable: left as it is
                QCOMPARE(KV::getSysString("u_account_datav2"), storedUser);
            return;
        }
        QCOMPARE(user->id, kUid);
        QCOMPARE(user->name, std::optional<QString>("Ada"));
        // The older forms are gone, the new ones hold the same values, encrypted.
        QVERIFY(!KV::containsKey("u_account_data"));
        // In the row with a damaged new form this also shows that the unreadable text was replaced
        // by the encrypted copy of the older user.
        QCOMPARE(decryptedObject("u_account_datav2"), QJsonDocument::fromJson(plainUser.toUtf8()).object());
        QVERIFY(!KV::getSysString("u_account_datav2").contains("Ada"));
        // The move of the token is checked for a non-empty token only. With "tok-1", the value
        // leaves "u_actok_100200300" and is found under "u_actok2_100200300".
        if (!token.isEmpty() && token != none) {
            QVERIFY(!KV::containsKey("u_actok_" + kUid));
            QCOMPARE(KV::getSysString("u_actok2_" + kUid, true), token);
            // Reading without the decryption flag gives the stored text, which must differ from
            // the token itself.
            QVERIFY(KV::getSysString("u_actok2_" + kUid) != token);
        }
        QCOMPARE(LoginTokenRefresher().needRefresh(), token.isEmpty() || token == none);

        // The second start reads the moved forms.
        AccountManager::instance().resetForTest();
        // By now the older user key is gone, so this result has to come from the new form. It also
        // shows that the empty token is still read as empty and not as absent.
        QCOMPARE(AccountManager::instance().init()->id, kUid);
        QCOMPARE(AccountManager::instance().token().value_or(none), token);
    }

    void settingsOfTheEarlierBuildOpen()
    {
        // Uses a folder of its own, filled before the store is opened on it. The store that init
        // opened is replaced, and the manager is reset so that it reads the new one.
        const QString folder = test::TestEnvironment::newFolder("legacy");
        QVERIFY(test::LegacySettings::writeTo(folder));
        KV::initAt(folder);
        AccountManager::instance().resetForTest();
        const std::optional<User> user = AccountManager::instance().init();
        QVERIFY(user);
        QCOMPARE(user->id, test::LegacySettings::userId);
        QCOMPARE(user->name, std::optional<QString>("Ada"));
        QCOMPARE(AccountManager::instance().token(), std::optional<QString>(test::LegacySettings::token));

        // One write later the file holds both secrets in the tagged form.
        QVERIFY(KV::flush());
        // The file is read directly, past the store, so the flush just before is needed to get
        // pending writes onto disk.
        QFile file(KV::filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Settings lie under "values", each key holding an object whose "s" member is the string.
        // The "gcm1:" prefix marks the encrypted form.
        const QJsonObject values = QJsonDocument::fromJson(file.readAll()).object().value("values").toObject();
        const QString storedToken = values.value(test::LegacySettings::tokenKey()).toObject().value("s").toString();
        QVERIFY(storedToken.startsWith("gcm1:"));
        QVERIFY(values.value(test::LegacySettings::userKey).toObject().value("s").toString().startsWith("gcm1:"));

        // One changed byte of the token: the token is gone, nothing else.
        QByteArray bytes = QByteArray::fromBase64(storedToken.mid(5).toLatin1());
        // Flips a single bit and keeps the length. The prefix and the base64 text remain well
        // formed, so the value still looks encrypted and fails only when it is decrypted.
        bytes[20] = char(bytes[20] ^ 0x04);
        // Saved as plain text, because the string already carries its prefix and encrypting it
        // again would hide the damage. Closing and reopening then makes the next start read it
        // from the file.
        KV::saveSysString(test::LegacySettings::tokenKey(), "gcm1:" + QString::fromLatin1(bytes.toBase64()));
        KV::close();
        KV::initAt(folder);
        AccountManager::instance().resetForTest();
        // Has to be registered before the call that logs the warning. Qt Test also fails the test
        // if the expected message never comes, so this checks that the damage is reported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not decrypt; read as absent"));
        QCOMPARE(AccountManager::instance().init()->id, test::LegacySettings::userId);
        QVERIFY(!AccountManager::instance().token());
        QCOMPARE(KV::getSysString("theme_id"), QStringLiteral("dblack"));
        QCOMPARE(KV::getSysInt(test::LegacySettings::userId + "_securityProtect"), 2);
    }

    // An unreadable token does not sign the user out. The user is kept, the token reads as absent,
    // and the refresher reports that there is nothing to refresh with and that a new one is
    // needed.
    void tokenThatDoesNotDecrypt()
    {
        KV::saveSysString("u_account_datav2", userJson(kUid), true);
        KV::saveSysString("u_actok2_" + kUid, "garbage");
        QVERIFY(AccountManager::instance().init());
        QVERIFY(!AccountManager::instance().token());
        QVERIFY(LoginTokenRefresher().needRefresh());
        QVERIFY(!LoginTokenRefresher().hasToken());
    }

    void failedPreLogin_data()
    {
        QTest::addColumn<bool>("withUser");
        QTest::addColumn<bool>("withToken");
        QTest::newRow("user without token") << true << false;
        QTest::newRow("token without user") << false << true;
        QTest::newRow("neither") << false << false;
    }
    // A sign-in needs both the user and the token. With either one missing, onPreLogin returns
    // false and leaves no trace: nothing in memory, nothing in the store and no event.
    void failedPreLogin()
    {
        QFETCH(bool, withUser);
        QFETCH(bool, withToken);
        EventLog events;
        AccountManager& am = AccountManager::instance();
        const bool ok = am.onPreLogin(withUser ? std::optional<User>(makeUser(kUid)) : std::nullopt,
                                      withToken ? std::optional<QString>("t") : std::nullopt);
        QVERIFY(!ok);
        QVERIFY(!am.isLogin());
        QVERIFY(!am.token());
        QVERIFY(!KV::containsKey("u_account_datav2"));
        QVERIFY(!KV::containsKey("u_actok2_" + kUid));
        QVERIFY(events.entries.isEmpty());
    }

    // Giving up between the two steps must undo the first one silently. Listeners were never told
    // about the sign-in, so they get no event about its end either.
    void cancelledLogin()
    {
        EventLog events;
        AccountManager& am = AccountManager::instance();
        QVERIFY(am.onPreLogin(makeUser(kUid), QStringLiteral("t")));
        // In the window before afterLogin per-user keys and requests already use the new user.
        QCOMPARE(KV::userKey("x"), kUid + "_x");
        QCOMPARE(NetHooks::userToken(), std::optional<QString>("t"));
        am.cancelLogin();
        QVERIFY(!am.isLogin());
        QVERIFY(!am.token());
        QCOMPARE(KV::userKey("x"), QString("x"));
        QVERIFY(!KV::containsKey("u_account_datav2"));
        QVERIFY(events.entries.isEmpty());
    }

    // The event must come after the work, because listeners may read the account at once.
    // onPreLogin therefore sends nothing, and afterLogin sends a single account.change=true. No
    // book was saved for this user, so the current book is -1 and no book.switch appears.
    void signInStoresEncryptedAndAnnouncesLast()
    {
        test::TempDatabase db;
        EventLog events;
        AccountManager& am = AccountManager::instance();
        QVERIFY(am.onPreLogin(makeUser(kUid), QStringLiteral("secret-token")));
        QVERIFY(events.entries.isEmpty());
        QVERIFY(am.afterLogin());
        QCOMPARE(events.entries, QStringList{"account.change=true"});
        QCOMPARE(events.bookAtEvent, QList<qint64>{-1});
        QCOMPARE(BookManager::instance().currentBook().userid, kUid);
        QCOMPARE(decryptedObject("u_account_datav2").value("id").toString(), kUid);
        QCOMPARE(KV::getSysString("u_actok2_" + kUid, true), QString("secret-token"));
        QVERIFY(!KV::getSysString("u_actok2_" + kUid).contains("secret"));
        QVERIFY(!KV::getSysString("u_account_datav2").contains("Ada"));
        QCOMPARE(CoreHooks::userId(), kUid);
        QCOMPARE(CoreHooks::userRegisterTime(), std::optional<qint64>(1600000000));

        // What was stored is what the next start reads.
        am.resetForTest();
        // The memory was just cleared, so the user and the token can only come from the encrypted
        // settings.
        QCOMPARE(am.init()->id, kUid);
        QCOMPARE(am.token(), std::optional<QString>("secret-token"));
    }

    // Signs in with a saved book, a lock and a base currency, then checks the order of the
    // sign-out and which data it removes or keeps. The book and the bill in the database must
    // survive it.
    void signOutInOrder()
    {
        test::TempDatabase db;
        {
            QSqlQuery q(db.db());
            QVERIFY(q.exec("INSERT INTO user_book2 (bookid, userid, name) VALUES (77, '" + kUid + "', 'B')"));
            QVERIFY(q.exec("INSERT INTO user_bill (id, userid, bookid, type, money, status, time) "
                           "VALUES (5, '" +
                           kUid + "', 77, 0, 3, 2, 1700000000)"));
        }
        AccountManager& am = AccountManager::instance();
        QVERIFY(am.onPreLogin(makeUser(kUid), QStringLiteral("tok")));
        // Belongs between the two steps: saveUserInt needs the user that onPreLogin sets to form
        // the key, and afterLogin then reads the value to choose the current book, here 77.
        KV::saveUserInt("key_current_bookid", 77);
        QVERIFY(am.afterLogin());
        QCOMPARE(BookManager::instance().getCurrentBookId(), qint64(77));
        // These three settings make up the app lock. Sign-out removes them, unlike the saved book,
        // so that a later sign-in starts unlocked.
        KV::saveUserInt("securityProtect", 2);
        KV::saveUserString("securityPinCode", QStringLiteral("1234"));
        KV::saveUserBool("isBioAuthOpen", true);
        UserApiConfigs::saveConfigs(QJsonObject{{"basecur", "HKD"}, {"mcurrency", 1}});
        // Confirms that a sign is in use before the sign-out. Otherwise the empty sign expected
        // afterwards would show nothing.
        QCOMPARE(CurrencyHelper::getCommonCurrencySign(), "HK$");
        const int books = rowCount(db, "user_book2");
        const int bills = rowCount(db, "user_bill");

        // Created after the sign-in, so the log starts empty and account.change=false is the one
        // entry expected from the sign-out.
        EventLog events;
        QStringList order;
        // Runs in the middle of onLogout and looks at the half-finished state. A failed check in
        // here returns from the lambda, not from the test, but the test is still marked as failed.
        SyncHooks::interrupt = [&] {
            order << QStringLiteral("interrupt");
            // The token is gone before the synchroniser stops; the user is still there.
            QVERIFY(!am.token());
            QVERIFY(!KV::containsKey("u_actok2_" + kUid));
            QVERIFY(am.isLogin());
            // The lock is already off at this point, although the user is still held. An integer
            // setting that is absent reads as -1.
            QCOMPARE(KV::getSysInt(kUid + "_securityProtect"), qint64(-1));
        };
        EventBus::eventBus().addListener("account.change", [&](const QVariant&) { order << "change"; });

        QVERIFY(am.onLogout());
        QCOMPARE(order, (QStringList{"interrupt", "change"}));
        QCOMPARE(events.entries, QStringList{"account.change=false"});
        // The book was 77 before the call, so -1 shows that it was left before listeners heard of
        // the sign-out.
        QCOMPARE(events.bookAtEvent, QList<qint64>{-1});
        QVERIFY(!am.isLogin());
        QCOMPARE(CoreHooks::userId(), QString());
        QCOMPARE(BookManager::instance().currentBook().userid, QString());
        QVERIFY(!KV::containsKey("u_account_datav2"));
        QCOMPARE(KV::getSysInt(kUid + "_securityProtect"), qint64(-1));
        QVERIFY(!KV::containsKey(kUid + "_securityPinCode"));
        QVERIFY(!KV::containsKey(kUid + "_isBioAuthOpen"));
        // The user's other settings stay for the next sign-in.
        QCOMPARE(KV::getSysInt(kUid + "_key_current_bookid"), qint64(77));
        // The signed-out device shows no sign of the previous user's base currency.
        QCOMPARE(CurrencyHelper::getCommonCurrencySign(), QString());
        QCOMPARE(rowCount(db, "user_book2"), books);
        QCOMPARE(rowCount(db, "user_bill"), bills);

        // The same user signs in again: the saved book is found again, the lock stays off.
        QVERIFY(am.onPreLogin(makeUser(kUid), QStringLiteral("tok2")));
        QVERIFY(am.afterLogin());
        QCOMPARE(BookManager::instance().getCurrentBookId(), qint64(77));
        // Reads through the user's own key after the new sign-in, so the lock value 2 from the
        // first session has not come back.
        QCOMPARE(KV::getUserInt("securityProtect"), qint64(-1));
    }

    // A missing user is refused without an event. A real one is stored encrypted and announced
    // with account.refresh, and the held token is left alone. Passing false as the second argument
    // stores without the event, so the count stays at 1.
    void updateInfo()
    {
        EventLog events;
        AccountManager& am = AccountManager::instance();
        QVERIFY(!am.updateInfo(std::nullopt));
        QVERIFY(events.entries.isEmpty());
        QVERIFY(am.onPreLogin(makeUser(kUid), QStringLiteral("tok")));
        User changed = makeUser(kUid);
        changed.name = QStringLiteral("Grace");
        QVERIFY(am.updateInfo(changed));
        QCOMPARE(events.entries, QStringList{"account.refresh=true"});
        QCOMPARE(decryptedObject("u_account_datav2").value("name").toString(), QString("Grace"));
        QCOMPARE(am.token(), std::optional<QString>("tok"));
        QVERIFY(am.updateInfo(changed, false));
        QCOMPARE(events.entries.size(), 1);
    }

    // While signed out, each call shows a toast, with a default text unless the caller gives one.
    // Once a user is held the call succeeds quietly, so the count stays at 2.
    void checkLogin()
    {
        test::ToastRecorder toasts;
        AccountManager& am = AccountManager::instance();
        QVERIFY(!am.checkLogin());
        QVERIFY(!am.checkLogin(QStringLiteral("Sign in to share")));
        QCOMPARE(toasts.texts(), (QStringList{"Please log in first", "Sign in to share"}));
        QVERIFY(am.onPreLogin(makeUser(kUid), QStringLiteral("tok")));
        QVERIFY(am.checkLogin());
        QCOMPARE(toasts.texts().size(), 2);
    }

    // The user and the token are read independently: a bad user does not cost the token, and the
    // reverse. An id given as the number 42 instead of a string makes the user unreadable.
    void loginDataParser_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("userId"); // empty: no user
        QTest::addColumn<QString>("token");  // "<none>": none
        QTest::newRow("user and token")
            << QByteArray(R"({"user":{"id":"42","name":"A"},"token":"t"})") << "42"
            << "t";
        QTest::newRow("user without id") << QByteArray(R"({"user":{"name":"A"},"token":"t"})") << ""
                                         << "t";
        QTest::newRow("no token") << QByteArray(R"({"user":{"id":"42"}})") << "42"
                                  << "<none>";
        QTest::newRow("null token") << QByteArray(R"({"user":{"id":"42"},"token":null})") << "42"
                                    << "<none>";
        QTest::newRow("unreadable user") << QByteArray(R"({"user":{"id":42},"token":"t"})") << ""
                                         << "t";
        QTest::newRow("no data") << QByteArray() << ""
                                 << "<none>";
    }
    void loginDataParser()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, userId);
        QFETCH(QString, token);
        // An empty row stands for a reply with no data at all, so the parser gets an undefined
        // value instead of an empty object.
        const QJsonValue payload = json.isEmpty() ? QJsonValue(QJsonValue::Undefined)
                                                  : QJsonValue(QJsonDocument::fromJson(json).object());
        const QVariant v = LoginDataParser().parseFromJson(payload);
        // The parser hands back a LoginData even when there is nothing to read. Callers can take
        // it out of the variant and then test its two members.
        QVERIFY(v.canConvert<LoginData>());
        const LoginData data = v.value<LoginData>();
        QCOMPARE(data.user ? data.user->id : QString(), userId);
        QCOMPARE(data.token.value_or("<none>"), token);
    }

    /// The request layer carries the held token and signs the account out on
    /// the server's 40005.
    void serverSignOut()
    {
        test::ApiTestFixture f;
        QVERIFY(f.started);
        test::TempDatabase db;
        AccountManager::installHooks(); // the fixture put its own counter in
        // The server has to know the token before the user/info call, since the login reply is
        // canned and registers nothing itself.
        f.server.addUser(kUid, QStringLiteral("server-token"));
        f.server.setReply(
            "account", "login",
            server::ServerReply::ok(QJsonObject{{"user", QJsonObject{{"id", kUid}, {"name", "Ada"}}},
                                              {"token", "server-token"}}));
        CommonRequest login;
        login.path("account", "login").parser = std::make_shared<LoginDataParser>();
        const APIResult r = test::ApiTestFixture::run(login);
        QCOMPARE(r.ec, 200);
        const LoginData data = r.dataAs<LoginData>();
        AccountManager& am = AccountManager::instance();
        QVERIFY(am.onPreLogin(data.user, data.token));
        QVERIFY(am.afterLogin());

        f.server.setReply("user", "info", server::ServerReply::ok());
        CommonRequest info;
        info.path("user", "info");
        // Shows that the session works first, so the failure below comes from the changed reply
        // and not from a bad token.
        QCOMPARE(test::ApiTestFixture::run(info).ec, 200);

        f.server.setReply("user", "info", server::ServerReply::nested(40005, "login again"));
        // The client reports 8888 to the caller, not the server's 40005. By the time the call
        // returns, the sign-out has finished and the stored user and token are gone.
        QCOMPARE(test::ApiTestFixture::run(info).ec, 8888);
        QVERIFY(!am.isLogin());
        QVERIFY(!KV::containsKey("u_account_datav2"));
        QVERIFY(!KV::containsKey("u_actok2_" + kUid));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the generated .moc file must be included
// after it for the test to link.
ZV_TEST_MAIN(TestAccountManager)
#include "tst_account_manager.moc"
