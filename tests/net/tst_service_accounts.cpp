// Accounts of a service several people share: a deleted account leaves
// nothing behind and its id is never given again, a restart included;
// guessing a password, a code or an invitation is slowed down, per account
// and across restarts; a new password ends every other sign-in; sign-ins
// expire.

#include "net/api/account_api.h"
#include "net/api/password_digest.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/service_session.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

// Text put into Ann's records, her crash log and her uploaded file. Any later reply or stored row
// that contains it is a leftover of hers. It has no percent sign or underscore, so it also works
// as it stands inside the SQL LIKE pattern, and no character that JSON would escape.
const QString kMark = QStringLiteral("GONESECRET");
// Answer to a try refused because of the wait, whatever password or code it carries. A wrong try
// that is still examined gets 4001 (password) or 4003 (code), and that includes the try that
// starts the wait.
constexpr int kTooManyTries = 4014;
// Answer to a request for a code while a fresh one is still waiting: refused after 30 s, accepted
// after 61 s.
constexpr int kCodeTooSoon = 4015;

using Fields = QList<QPair<QString, QString>>;

// Takes no user. The request goes out under the sign-in that is current, so a test switches with
// actAs before it posts as somebody else; the uid field alone does not change who asks.
APIResult post(const QString& controller, const QString& action, const Fields& fields)
{
    return ServiceSession::post(controller, action, fields);
}

QString json(const QJsonObject& o)
{
    return ServiceSession::json(o);
}

// Drops the current sign-in first, so that the attempt stands on account and password alone. The
// password is passed as plain text here, whereas resetPassword and deleteAccount take a digest.
APIResult login(const QString& account, const QString& password)
{
    ServiceSession::signOut();
    return QCoro::waitFor(AccountAPI().login(account, password));
}

/// A reply's code and the service's message.
struct Answer
{
    std::optional<int> ec;
    // Empty when the service gave no message.
    QString message;
};

// Tries to set a new password with a code and also returns the service's message, which tells how
// many tries are left or how long the wait is. The tests need it because the code 4003 alone is
// the same for the first wrong try and the fifth.
Answer resetWith(const QString& account, const QString& code, const QString& password = QStringLiteral("new"))
{
    // Shared with the callback by value, so the string lives as long as any copy of the callback
    // does, even one kept by the request.
    auto message = std::make_shared<QString>();
    AbsRequest::ErrorCallback keep = [message](std::optional<int>, const std::optional<QString>& em) {
        *message = em.value_or(QString());
        return true;
    };
    // Waits for the whole request, so the callback has had its chance to fill the message before
    // it is read below.
    const APIResult r =
        QCoro::waitFor(AccountAPI().resetPassword(account, PasswordDigest::of(password), code, std::move(keep)));
    return {r.ec, *message};
}

// Turns a login reply into a user that actAs can take, so one account can hold several sign-ins
// side by side. A missing user or token becomes an empty string, which is why callers check the
// token before they rely on it being refused later.
ServiceUser userOf(const APIResult& signedIn, const QString& account)
{
    const LoginData data = signedIn.dataAs<LoginData>();
    return ServiceUser{{data.user ? data.user->id : QString(), data.token.value_or(QString())}, account};
}

} // namespace

// Each test gets its own clock, client fixture and service, built in init() and torn down in
// cleanup(). Tests move time only through m_clock and read the codes the service sent through
// m_session->codeFor(). restart() keeps the stored accounts and counts, which is what the restart
// tests rely on.
class TestServiceAccounts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Starts at the present time and comes before the service, so that everything the service
        // dates is already on this clock. Waits are then tested to the second without sleeping.
        m_clock = std::make_unique<FakeClock>(QDateTime::currentMSecsSinceEpoch());
        m_fixture = std::make_unique<ApiTestFixture>();
        m_session = std::make_unique<ServiceSession>(
            QDir(TestEnvironment::newFolder(QStringLiteral("service"))).filePath(QStringLiteral("server")));
        // A failure here makes Qt Test skip the test function, so the tests can take a running
        // service for granted.
        QVERIFY2(m_session->start(), qPrintable(m_session->error()));
    }
    // Takes down in reverse order: the service goes while the client fixture and the clock still
    // exist. Resetting an empty pointer does nothing, so this also works after an init() that
    // stopped halfway.
    void cleanup()
    {
        m_session.reset();
        m_fixture.reset();
        m_clock.reset();
    }

    void deletedAccountLeavesNothingAndItsIdStaysUnused();
    void wrongPasswordsMakeTheAccountWait();
    void oneClientGuessingManyAccountsWaits();
    void recoveryCodesCountAcrossCodes();
    void anotherCodeRequestKeepsAFreshCode();
    void invitationCodesCannotBeGuessed();
    void newPasswordEndsOtherSignIns();
    void signInsExpire();
    void wrongCodesCountPerAccountNotPerClient();
    void guessingCountsSurviveARestart();
    void signInClearsItsClientCount();
    void bindingWithANewPasswordEndsOtherSignIns();

private:
    // Declared in the order they are built, so plain destruction would also run from the service
    // back to the clock.
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<ServiceSession> m_session;
};

// Fills the service with Ann's records, deletes her, then looks for traces in four places: the
// files folder, what Bob sees, what a new account at the same address sees after a restart, and
// the database itself.
void TestServiceAccounts::deletedAccountLeavesNothingAndItsIdStaysUnused()
{
    const ServiceUser bob = m_session->signUp(QStringLiteral("bob@example.com"), QStringLiteral("Bob"));
    const APIResult bobsBook = post("book", "submit", {{"uid", bob.id}, {"v", json(QJsonObject{{"name", "Bob's"}})}});
    // Going through QVariant reads the id whether the reply holds it as a number or as text.
    const QString bobsBookId = QString::number(bobsBook.json->value("v").toObject().value("bookid").toVariant().toLongLong());
    // Fetched while Bob is still the one signed in; the sign-up of Ann below changes that.
    const QString bobsCode = post("book", "invitecode", {{"uid", bob.id}, {"bookid", bobsBookId}}).json->value("v").toString();

    // Ann has records of every kind, her own book shared with Bob, and she is a member of Bob's.
    const ServiceUser ann = m_session->signUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann"));
    const APIResult book = post("book", "submit", {{"uid", ann.id}, {"v", json(QJsonObject{{"name", kMark}})}});
    const qint64 bookId = book.json->value("v").toObject().value("bookid").toVariant().toLongLong();
    const QString annsCode =
        post("book", "invitecode", {{"uid", ann.id}, {"bookid", QString::number(bookId)}}).json->value("v").toString();
    QCOMPARE(post("book", "addbycode", {{"uid", ann.id}, {"v", bobsCode}}).ec, std::optional<int>(200));
    QCOMPARE(post("category", "submitv2", {{"uid", ann.id}, {"bookid", "-1"}, {"t", "0"}, {"v", kMark}}).ec,
             std::optional<int>(200));
    // One bill for each place a bill can outlive its owner: book -1, Ann's own shared book and
    // Bob's book. The third matters most, because Bob's book stays and removing Ann's books would
    // not take it along.
    const QJsonArray bills{
        QJsonObject{{"id", 1771}, {"bookid", -1}, {"money", 1}, {"remark", kMark}, {"time", 1760000000}},
        QJsonObject{{"id", 1772}, {"bookid", bookId}, {"money", 1}, {"remark", kMark}, {"time", 1760000000}},
        QJsonObject{{"id", 1773}, {"bookid", bobsBookId.toLongLong()}, {"money", 1}, {"remark", kMark}, {"time", 1760000000}}};
    // The list of bills is JSON text inside a JSON object, so it is encoded twice. It needs
    // ServiceSession::json because the local json() takes only objects.
    const APIResult pushed = post("bill", "syncall",
                                  {{"v", json(QJsonObject{{"bills", QJsonObject{{"changelist", ServiceSession::json(bills)}}}})}});
    // Proves that all three bills were stored. Without this, the later searches for the mark could
    // pass simply because nothing had arrived.
    QCOMPARE(pushed.json->value("sync_result").toObject().value("bill").toObject().value("new_ids").toArray().size(), 3);
    QCOMPARE(post("asset", "submit", {{"uid", ann.id}, {"v", json(QJsonObject{{"id", -1}, {"type", 1}, {"name", kMark}, {"money", 5}})}}).ec,
             std::optional<int>(200));
    QCOMPARE(post("usercard", "submit", {{"uid", ann.id}, {"v", json(QJsonObject{{"id", -1}, {"type", 1}, {"bank", kMark}})}}).ec,
             std::optional<int>(200));
    QCOMPARE(post("user", "updateconfig", {{"uid", ann.id}, {"v", json(QJsonObject{{"basecur", kMark}})}}).ec,
             std::optional<int>(200));
    QCOMPARE(post("client", "log", {{"uid", ann.id}, {"did", "crash"}, {"v", kMark}}).ec, std::optional<int>(200));
    const APIResult token = post("common", "uploadtoken", {{"uid", ann.id}, {"dt", "1"}, {"location", QString()}});
    QCOMPARE(m_session->upload(token.json->value("v").toString(), "avatars/ann", kMark.toUtf8()), 200);
    const QString files = QDir(m_session->folder()).filePath("files");
    // The starting point for the count of 0 after the deletion.
    QCOMPARE(QDir(files).entryList(QDir::Files).size(), 1);

    ServiceSession::actAs(bob);
    // Gives Ann's book a second member, so the deletion has to remove a book that somebody else
    // can still open.
    QCOMPARE(post("book", "addbycode", {{"uid", bob.id}, {"v", annsCode}}).ec, std::optional<int>(200));

    ServiceSession::actAs(ann);
    QCOMPARE(QCoro::waitFor(AccountAPI().deleteAccount(ann.id, PasswordDigest::of("pw"))).ec, std::optional<int>(200));
    // The sign-in that deleted the account is itself over: 8888 is the answer to a token that no
    // longer counts.
    QCOMPARE(post("book", "list", {{"uid", ann.id}, {"t", "-1"}}).ec, std::optional<int>(8888));
    QCOMPARE(QDir(files).entryList(QDir::Files).size(), 0);

    // Bob keeps his book, without Ann; Ann's book is gone, and none of her bills shows.
    ServiceSession::actAs(bob);
    const APIResult bobsList = post("book", "list", {{"uid", bob.id}, {"t", "-1"}});
    QCOMPARE(bobsList.json->value("list").toArray().size(), 1);
    // Ann had joined this book, so 1 shows that her membership went with her.
    QCOMPARE(bobsList.json->value("list").toArray().at(0).toObject().value("membercount").toInt(), 1);
    const APIResult pull = post("syncv2", "pull", {{"bookid", "-1"}, {"pageoffset", "0"}, {"lasttimes", "null"}});
    // Searches the whole reply as text, so the mark is found in whatever field it might turn up.
    QVERIFY(!json(*pull.json).contains(kMark));

    // The restart makes the next id depend on what is stored. Ann signed up last, so numbering
    // that went on from the highest id still present would hand hers out again.
    QVERIFY(m_session->restart());
    const ServiceUser next = m_session->signUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann again"));
    QVERIFY(!next.id.isEmpty());
    QVERIFY(next.id != ann.id);
    QVERIFY(next.id.toLongLong() > ann.id.toLongLong());
    // The new account has the same address as the deleted one, so records tied to the address
    // would show here. Each reply must also be 200, since a refusal would not contain the mark
    // either.
    for (const auto& [c, a, f] : QList<std::tuple<QString, QString, Fields>>{
             {"book", "list", {{"uid", next.id}, {"t", "-1"}}},
             {"category", "listv2", {{"uid", next.id}, {"bookid", "-1"}}},
             {"asset", "list", {{"uid", next.id}, {"status", "0"}}},
             {"usercard", "mycards", {{"uid", next.id}}},
             {"syncv2", "pull", {{"bookid", "-1"}, {"pageoffset", "0"}, {"lasttimes", "null"}}},
             {"client", "init", {{"uid", next.id}}}}) {
        const APIResult r = post(c, a, f);
        QCOMPARE(r.ec, std::optional<int>(200));
        QVERIFY2(!json(*r.json).contains(kMark), qPrintable(c + "/" + a));
    }
    // The database is read only after the service has stopped, so the check sees what it finally
    // left on disk.
    m_session->stop();
    // Nothing of Ann is left in the store: no record of hers, no text of her records.
    {
        // The block ends the life of the query and the connection object before removeDatabase()
        // below, which must not be called while either is in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "inspect");
        db.setDatabaseName(QDir(m_session->folder()).filePath("zelvik-server.db"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Both arguments are filled in at once, and the percent signs around %2 stay. With id 7
        // the condition reads: owner = '7' OR body LIKE '%GONESECRET%'. The first half finds
        // records without the mark, the second finds her text under another owner.
        QVERIFY(q.exec(QStringLiteral("SELECT kind, key FROM records WHERE owner = '%1' OR body LIKE '%%2%'")
                           .arg(ann.id, kMark)));
        QStringList left;
        while (q.next())
            left << q.value(0).toString() + "/" + q.value(1).toString();
        QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
    }
    QSqlDatabase::removeDatabase("inspect");
}

// Bounds the waits by stepping 2.1 s at a time: the one after the fifth failure is over by then,
// the one after the sixth is not, but is over after 4.2 s.
void TestServiceAccounts::wrongPasswordsMakeTheAccountWait()
{
    const ServiceUser ann = m_session->signUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann"), "right");
    for (int i = 0; i < 5; ++i)
        QCOMPARE(login(ann.account, "wrong").ec, std::optional<int>(4001));
    // From now on even the right password waits, longer after each failure.
    QCOMPARE(login(ann.account, "right").ec, std::optional<int>(kTooManyTries));
    // Past the first wait, so this wrong password is examined again (4001) and counts as the sixth
    // failure.
    m_clock->advanceMs(2100);
    QCOMPARE(login(ann.account, "wrong").ec, std::optional<int>(4001));
    m_clock->advanceMs(2100);
    // Still refused, so the second wait is longer than the first. This refused try does not
    // prolong it, or the login 2.1 s later would fail.
    QCOMPARE(login(ann.account, "right").ec, std::optional<int>(kTooManyTries));
    m_clock->advanceMs(2100);
    QCOMPARE(login(ann.account, "right").ec, std::optional<int>(200));
    // A success starts the count again.
    QCOMPARE(login(ann.account, "wrong").ec, std::optional<int>(4001));
    // Passes at once after one new failure. Had the count gone on from six, this login would have
    // to wait.
    QCOMPARE(login(ann.account, "right").ec, std::optional<int>(200));
}

void TestServiceAccounts::oneClientGuessingManyAccountsWaits()
{
    const ServiceUser ann = m_session->signUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann"), "right");
    // Four wrong tries on each of five accounts: no account is over its limit, the client is.
    for (int i = 0; i < 20; ++i)
        QCOMPARE(login(QStringLiteral("nobody%1@example.com").arg(i / 4), "guess").ec, std::optional<int>(4001));
    // Ann's account has no failure at all; only the client's 20 can hold her up. The guesses use i
    // / 4, so nobody0 to nobody4 get four each, one below the limit of an account.
    QCOMPARE(login(ann.account, "right").ec, std::optional<int>(kTooManyTries));
    m_clock->advanceMs(2100);
    QCOMPARE(login(ann.account, "right").ec, std::optional<int>(200));
}

void TestServiceAccounts::recoveryCodesCountAcrossCodes()
{
    const ServiceUser ann = m_session->signUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann"), "old");
    ServiceSession::signOut();
    const AccountAPI api;
    QCOMPARE(QCoro::waitFor(api.getVerifyCode(ann.account, AccountAPI::kCodeFindPassword)).ec, std::optional<int>(200));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(QCoro::waitFor(api.resetPassword(ann.account, PasswordDigest::of("new"), "000000")).ec,
                 std::optional<int>(4003));
    // A new code does not start the count again: its first wrong try already waits.
    m_clock->advanceMs(61'000);
    QCOMPARE(QCoro::waitFor(api.getVerifyCode(ann.account, AccountAPI::kCodeFindPassword)).ec, std::optional<int>(200));
    const QString code = m_session->codeFor(ann.account);
    QCOMPARE(QCoro::waitFor(api.resetPassword(ann.account, PasswordDigest::of("new"), "000000")).ec,
             std::optional<int>(4003));
    // The right code is refused because the wrong one just before was the sixth for this account,
    // not the first for this code.
    QCOMPARE(QCoro::waitFor(api.resetPassword(ann.account, PasswordDigest::of("new"), code)).ec,
             std::optional<int>(kTooManyTries));
    // Outlasts the wait but stays well within the ten minutes the code lives.
    m_clock->advanceMs(61'000);
    QCOMPARE(QCoro::waitFor(api.resetPassword(ann.account, PasswordDigest::of("new"), code)).ec,
             std::optional<int>(200));
    QCOMPARE(login(ann.account, "new").ec, std::optional<int>(200));
}

void TestServiceAccounts::anotherCodeRequestKeepsAFreshCode()
{
    const ServiceUser ann = m_session->signUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann"), "old");
    ServiceSession::signOut();
    const AccountAPI api;
    QCOMPARE(QCoro::waitFor(api.getVerifyCode(ann.account, AccountAPI::kCodeFindPassword)).ec, std::optional<int>(200));
    const QString code = m_session->codeFor(ann.account);
    // Somebody else asks for a code of Ann's account: refused, Ann's code still good.
    m_clock->advanceMs(30'000);
    // The refusal leaves things as they were: the next check finds the same code, and it still
    // works.
    QCOMPARE(QCoro::waitFor(api.getVerifyCode(ann.account, AccountAPI::kCodeFindPassword)).ec,
             std::optional<int>(kCodeTooSoon));
    QCOMPARE(m_session->codeFor(ann.account), code);
    QCOMPARE(QCoro::waitFor(api.resetPassword(ann.account, PasswordDigest::of("new"), code)).ec,
             std::optional<int>(200));
    // A code lives ten minutes.
    QCOMPARE(QCoro::waitFor(api.getVerifyCode(ann.account, AccountAPI::kCodeFindPassword)).ec, std::optional<int>(200));
    // The request above was accepted only 30 s after the first one, because the earlier code had
    // been used up. One minute past its life, this code is answered like a wrong one.
    m_clock->advanceMs(11 * 60'000);
    QCOMPARE(QCoro::waitFor(api.resetPassword(ann.account, PasswordDigest::of("newer"), m_session->codeFor(ann.account))).ec,
             std::optional<int>(4003));
}

// Invitation codes have answers of their own: 1001 for an unknown code and 1003 for having to
// wait.
void TestServiceAccounts::invitationCodesCannotBeGuessed()
{
    const ServiceUser ann = m_session->signUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann"));
    const APIResult book = post("book", "submit", {{"uid", ann.id}, {"v", json(QJsonObject{{"name", "Home"}})}});
    const QString bookId = QString::number(book.json->value("v").toObject().value("bookid").toVariant().toLongLong());
    const QString code = post("book", "invitecode", {{"uid", ann.id}, {"bookid", bookId}}).json->value("v").toString();
    const ServiceUser eve = m_session->signUp(QStringLiteral("eve@example.com"), QStringLiteral("Eve"));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(post("book", "infobycode", {{"uid", eve.id}, {"v", QString::number(10000000 + i)}}).ec,
                 std::optional<int>(1001));
    // The guesses went to infobycode and the refusal comes from addbycode, so both share one
    // count. Otherwise looking codes up would be a free way to test them.
    QCOMPARE(post("book", "addbycode", {{"uid", eve.id}, {"v", code}}).ec, std::optional<int>(1003));
    m_clock->advanceMs(31'000);
    QCOMPARE(post("book", "addbycode", {{"uid", eve.id}, {"v", code}}).ec, std::optional<int>(200));
}

// The sign-up and the login give Ann two separate sign-ins. The reset is done while signed out, so
// there is no current sign-in to spare and both must end.
void TestServiceAccounts::newPasswordEndsOtherSignIns()
{
    const ServiceUser ann = m_session->signUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann"), "old");
    const ServiceUser phone = userOf(login(ann.account, "old"), ann.account);
    QVERIFY(!phone.token.isEmpty());
    ServiceSession::signOut();
    QCOMPARE(QCoro::waitFor(AccountAPI().getVerifyCode(ann.account, AccountAPI::kCodeFindPassword)).ec,
             std::optional<int>(200));
    QCOMPARE(QCoro::waitFor(AccountAPI().resetPassword(ann.account, PasswordDigest::of("new"),
                                                       m_session->codeFor(ann.account)))
                 .ec,
             std::optional<int>(200));
    for (const ServiceUser& signedIn : {ann, phone}) {
        ServiceSession::actAs(signedIn);
        QCOMPARE(post("book", "list", {{"uid", ann.id}, {"t", "-1"}}).ec, std::optional<int>(8888));
    }
    ServiceSession::actAs(ann);
    // Sent without a uid, so the account can be told only from the token, and the old token is
    // refused here too.
    QCOMPARE(post("account", "loginrecords2", {}).ec, std::optional<int>(8888));
    const ServiceUser again = userOf(login(ann.account, "new"), ann.account);
    ServiceSession::actAs(again);
    const APIResult records = post("account", "loginrecords2", {});
    // Only the new sign-in is listed; the two that were ended are gone from the records as well.
    QCOMPARE(records.json->value("list").toArray().size(), 1);
}

void TestServiceAccounts::signInsExpire()
{
    const ServiceUser ann = m_session->signUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann"));
    QCOMPARE(post("book", "list", {{"uid", ann.id}, {"t", "-1"}}).ec, std::optional<int>(200));
    // The LL keeps the product in 64 bits: 181 days are 15,638,400,000 ms, too many for a 32-bit
    // int.
    m_clock->advanceMs(181LL * 24 * 3600 * 1000);
    QCOMPARE(post("book", "list", {{"uid", ann.id}, {"t", "-1"}}).ec, std::optional<int>(8888));
    // Kept tokens expire across a restart too.
    QVERIFY(m_session->restart());
    // Presents the same old token to the restarted service. If loading kept tokens renewed them,
    // this would answer 200.
    ServiceSession::actAs(ann);
    QCOMPARE(post("book", "list", {{"uid", ann.id}, {"t", "-1"}}).ec, std::optional<int>(8888));
}

void TestServiceAccounts::wrongCodesCountPerAccountNotPerClient()
{
    // Two people of one household: one address, 127.0.0.1.
    const ServiceUser ann = m_session->signUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann"), "old");
    ServiceSession::signOut();
    QCOMPARE(QCoro::waitFor(AccountAPI().getVerifyCode(ann.account, AccountAPI::kCodeFindPassword)).ec,
             std::optional<int>(200));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(resetWith(ann.account, "000000").ec, std::optional<int>(4003));
    // Even the right code waits now, which shows that Ann's limit is reached before Bob starts.
    QCOMPARE(resetWith(ann.account, m_session->codeFor(ann.account)).ec, std::optional<int>(kTooManyTries));
    // Bob's sign-up from the same address goes through at once.
    const ServiceUser bob = m_session->signUp(QStringLiteral("bob@example.com"), QStringLiteral("Bob"));
    QVERIFY(!bob.id.isEmpty());
    ServiceSession::signOut();
    QCOMPARE(QCoro::waitFor(AccountAPI().getVerifyCode(bob.account, AccountAPI::kCodeFindPassword)).ec,
             std::optional<int>(200));
    // Bob's first wrong code leaves 4 of 5 tries, although five wrong ones have already come from
    // the same address.
    QCOMPARE(resetWith(bob.account, "000000").message, QStringLiteral("wrong code, 4 tries left"));
    QCOMPARE(resetWith(bob.account, m_session->codeFor(bob.account)).ec, std::optional<int>(200));
    // Ann's account still waits: the bound on guessing is the account's.
    QCOMPARE(resetWith(ann.account, m_session->codeFor(ann.account)).ec, std::optional<int>(kTooManyTries));
}

// Checks three counts one after another: passwords per client, passwords per account and codes per
// account. Each is taken to just below its limit, then the service restarts and the next failure
// must reach the limit.
void TestServiceAccounts::guessingCountsSurviveARestart()
{
    const ServiceUser ann = m_session->signUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann"), "right");
    // The client's count: 19 wrong passwords over accounts none of which is over its own limit.
    for (int i = 0; i < 19; ++i)
        QCOMPARE(login(QStringLiteral("nobody%1@example.com").arg(i / 4), "guess").ec, std::optional<int>(4001));
    QVERIFY(m_session->restart());
    // The twentieth failure, on an account not tried before. It is examined, and then Ann has to
    // wait; a count that began again at the restart would stand at 1 and let her in.
    QCOMPARE(login(QStringLiteral("nobody9@example.com"), "guess").ec, std::optional<int>(4001));
    QCOMPARE(login(ann.account, "right").ec, std::optional<int>(kTooManyTries));
    m_clock->advanceMs(2100);
    QCOMPARE(login(ann.account, "right").ec, std::optional<int>(200));

    // The account's count.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(login(ann.account, "wrong").ec, std::optional<int>(4001));
    QVERIFY(m_session->restart());
    // The fifth failure: four before the restart and this one.
    QCOMPARE(login(ann.account, "wrong").ec, std::optional<int>(4001));
    QCOMPARE(login(ann.account, "right").ec, std::optional<int>(kTooManyTries));
    m_clock->advanceMs(2100);
    QCOMPARE(login(ann.account, "right").ec, std::optional<int>(200));

    // The count of wrong codes goes on with the code asked for after the restart.
    ServiceSession::signOut();
    QCOMPARE(QCoro::waitFor(AccountAPI().getVerifyCode(ann.account, AccountAPI::kCodeFindPassword)).ec,
             std::optional<int>(200));
    for (const char* left : {"4", "3", "2"})
        QCOMPARE(resetWith(ann.account, "000000").message, QStringLiteral("wrong code, %1 tries left").arg(left));
    // Three wrong codes are counted by now, so two tries remain.
    QVERIFY(m_session->restart());
    // The code itself was not kept.
    QCOMPARE(resetWith(ann.account, m_session->codeFor(ann.account)).message,
             QStringLiteral("no code is waiting for this account; ask for a new one"));
    // Accepted although the clock has not moved since the last request: no code is waiting after
    // the restart, so there is none to protect.
    QCOMPARE(QCoro::waitFor(AccountAPI().getVerifyCode(ann.account, AccountAPI::kCodeFindPassword)).ec,
             std::optional<int>(200));
    // The fourth wrong code. The try made while no code was waiting did not count, or this one
    // would have started the wait.
    QCOMPARE(resetWith(ann.account, "000000").message, QStringLiteral("wrong code, 1 tries left"));
    QCOMPARE(resetWith(ann.account, "000000").message, QStringLiteral("wrong code; try again in 30 s"));
    QVERIFY(m_session->restart());
    m_clock->advanceMs(10'000);
    // What is kept is when the wait ends: 30 s less the 10 s gone by leaves 20 s. A wait begun
    // anew by the restart would say 30.
    const Answer waiting = resetWith(ann.account, "000000");
    QCOMPARE(waiting.ec, std::optional<int>(kTooManyTries));
    QCOMPARE(waiting.message, QStringLiteral("too many wrong tries; try again in 20 s"));
}

void TestServiceAccounts::signInClearsItsClientCount()
{
    const ServiceUser ann = m_session->signUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann"), "right");
    // Each round stays below the client's 20, and the round number in the address gives fresh
    // accounts with four failures each. If the right password did not clear the count, the second
    // round would reach 20 at its fourth guess and the fifth would be refused.
    for (int round = 0; round < 3; ++round) {
        // 16 wrong passwords over four accounts, then the right one: 48 in all, and nobody waits.
        for (int i = 0; i < 16; ++i)
            QCOMPARE(login(QStringLiteral("nobody%1-%2@example.com").arg(round).arg(i / 4), "guess").ec,
                     std::optional<int>(4001));
        QCOMPARE(login(ann.account, "right").ec, std::optional<int>(200));
    }
}

// Unlike a reset, this change is made from a sign-in. That one stays and the others end.
void TestServiceAccounts::bindingWithANewPasswordEndsOtherSignIns()
{
    const ServiceUser ann = m_session->signUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann"), "old");
    const ServiceUser laptop = userOf(login(ann.account, "old"), ann.account);
    QVERIFY(!laptop.token.isEmpty());
    // Whoever holds the first sign-in binds an address of theirs with a new password.
    ServiceSession::actAs(ann);
    const QString work = QStringLiteral("ann.work@example.com");
    // The code goes to the address being bound, so it is read back under that address and not
    // under Ann's first one.
    QCOMPARE(QCoro::waitFor(AccountAPI().getVerifyCode(work, AccountAPI::kCodeBind)).ec, std::optional<int>(200));
    QCOMPARE(QCoro::waitFor(AccountAPI().bindAccount(ann.id, work, m_session->codeFor(work), "new")).ec,
             std::optional<int>(200));
    ServiceSession::actAs(laptop);
    QCOMPARE(post("book", "list", {{"uid", ann.id}, {"t", "-1"}}).ec, std::optional<int>(8888));
    ServiceSession::actAs(ann);
    // The sign-in that set the password goes on working, and it is the only one left in the
    // records.
    QCOMPARE(post("book", "list", {{"uid", ann.id}, {"t", "-1"}}).ec, std::optional<int>(200));
    const APIResult records = post("account", "loginrecords2", {});
    QCOMPARE(records.json->value("list").toArray().size(), 1);
    QCOMPARE(login(ann.account, "old").ec, std::optional<int>(4001));
    // The new password was given along with the second address but holds for the first one too: it
    // belongs to the account.
    QCOMPARE(login(ann.account, "new").ec, std::optional<int>(200));
}

// The include after it brings in the moc output, needed here because the Q_OBJECT class is defined
// in a .cpp file.
ZV_TEST_MAIN(TestServiceAccounts)
#include "tst_service_accounts.moc"
