// The local service's budgets: a period saved with "budget/submitv2" is
// answered with its ids and category records, kept across a restart, and
// cleared by an empty list.

#include "core/deployment_config.h"
#include "core/server_host_config.h"
#include "net/api/account_api.h"
#include "net/api/register_form.h"
#include "net/common_request.h"
#include "net/login_data.h"
#include "server/local_server.h"
#include "support/api_test_fixture.h"
#include "support/local_server_client.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// Registers a new user through the client's own API and signs the client in as that user. The
// server must be started and the client pointed at it beforehand. Any answer other than 200 gives
// false before the reply's data is read, so the dereferences of user and token further down happen
// only after a successful registration.
bool signUp(LocalServer& server)
{
    QString code;
    // The hook has to be set before the code is requested, because it is the only way the code
    // reaches the registration form.
    server.onCodeSent = [&code](const QString&, const QString& sent) { code = sent; };
    if (QCoro::waitFor(AccountAPI().getVerifyCode(QStringLiteral("b@example.com"), AccountAPI::kCodeRegister))
            .ec != std::optional<int>(200))
        return false;
    const RegisterForm form{QStringLiteral("B"),
                            1,
                            PasswordDigest::of(QStringLiteral("pw")),
                            code,
                            QStringLiteral("b@example.com"),
                            std::nullopt};
    const APIResult result = QCoro::waitFor(AccountAPI().registerAccount(form));
    if (result.ec != std::optional<int>(200))
        return false;
    const LoginData login = result.dataAs<LoginData>();
    const QString userId = login.user->id;
    const QString token = *login.token;
    // Both hooks hold copies, since the login data ends with this function while later requests
    // still ask for it. They belong to the client and not to a server, so the user stays signed in
    // when the test replaces the server.
    CoreHooks::userId = [userId] { return userId; };
    NetHooks::userToken = [token] { return std::optional<QString>(token); };
    return true;
}

// Sends a raw request and waits for its result. The actions are named directly and every value is
// already text, so a test controls exactly which fields go out.
APIResult post(const QString& controller, const QString& action, const QList<QPair<QString, QString>>& fields)
{
    CommonRequest r;
    r.path(controller, action);
    for (const auto& f : fields)
        r.param(f.first, f.second);
    r.silent();
    return ApiTestFixture::run(r);
}

// The change list travels as one form field, so the array has to be turned into text first.
QString compact(const QJsonArray& a)
{
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// Builds one entry of a change list for the period "2026,5", the same one the test puts in "flts".
// A null id asks for a new budget, while a known id edits that one. The test pairs flag 1 with a
// null category for the total, and flag 2 with a category id. The user id is left empty on
// purpose: the answer must carry the real one.
QJsonObject budget(const QJsonValue& id, int flag, double money, const QJsonValue& cateId)
{
    return {{"budgetid", id},   {"userid", ""},         {"bookid", -1},
            {"type", 1},        {"typeinfo", "2026,5"}, {"flag", flag},
            {"cateid", cateId}, {"money", money},       {"createtime", QJsonValue()}};
}

} // namespace

// Runs several servers one after another on a single folder, so whatever a later one lists can
// only have come from what an earlier one stored there.
class TestBudgetServiceStore : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
    // Chosen once per test and passed to each server it starts; a different folder would look like
    // a new installation.
    QString m_folder;

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ApiTestFixture>();
        m_folder =
            QDir(TestEnvironment::newFolder(QStringLiteral("budgets"))).filePath(QStringLiteral("server"));
    }
    void cleanup() { m_fixture.reset(); }

    // Follows one period through four stages: saved, listed after a restart, edited, and cleared.
    // The ids from the first save are kept in local variables and compared with the later answers.
    void aSavedPeriodSurvivesARestart()
    {
        auto server = std::make_unique<LocalServer>();
        QVERIFY(server->start(m_folder));
        pointClientAt(*server);
        QVERIFY(signUp(*server));
        const QString userId = CoreHooks::userId();
        const QString month = QStringLiteral("{\"month\":\"2026,5\"}");

        const APIResult categories =
            post("category", "listv2", {{"uid", userId}, {"bookid", "-1"}, {"t", "0"}});
        QCOMPARE(categories.ec, std::optional<int>(200));
        const QJsonArray tree = categories.json->value("list").toArray();
        QVERIFY(!tree.isEmpty());
        // The tree is already filled for a user who has just registered, so its first entry can
        // serve as a real category for the second budget.
        const qint64 cateId = tree.at(0).toObject().value("id").toInteger();

        const APIResult saved = post("budget", "submitv2",
                                     {{"uid", userId},
                                      {"bookid", "-1"},
                                      {"flts", month},
                                      {"changelist", compact({budget(QJsonValue(), 1, 900, QJsonValue()),
                                                              budget(QJsonValue(), 2, 300, cateId)})}});
        QCOMPARE(saved.ec, std::optional<int>(200));
        const QJsonArray list = saved.json->value("list").toArray();
        QCOMPARE(list.size(), 2);
        const qint64 totalId = list.at(0).toObject().value("budgetid").toInteger();
        const qint64 cateBudgetId = list.at(1).toObject().value("budgetid").toInteger();
        QVERIFY(totalId > 0 && cateBudgetId > 0 && totalId != cateBudgetId);
        // The request held only the category's id; the answer has to hold its whole record, from
        // which the id is read back.
        QCOMPARE(list.at(1).toObject().value("category").toObject().value("id").toInteger(), cateId);
        QCOMPARE(list.at(0).toObject().value("userid").toString(), userId);

        // Another user's id is refused before anything is stored.
        QCOMPARE(post("budget", "submitv2",
                      {{"uid", "424242"}, {"bookid", "-1"}, {"flts", month}, {"changelist", "[]"}})
                         .ec.value_or(0) != 200,
                 true);

        // The first server is destroyed before the second opens the same folder, so two of them
        // never use it at once and nothing can be carried over in memory.
        server.reset();
        auto again = std::make_unique<LocalServer>();
        QVERIFY(again->start(m_folder));
        pointClientAt(*again);
        const APIResult listed = post("budget", "list", {{"uid", userId}, {"bookid", "-1"}, {"flts", month}});
        QCOMPARE(listed.ec, std::optional<int>(200));
        const QJsonArray kept = listed.json->value("list").toArray();
        QCOMPARE(kept.size(), 2);
        // Order matters as well as content: the total is still first and the category budget of
        // 300 second, as they were submitted.
        QCOMPARE(kept.at(0).toObject().value("budgetid").toInteger(), totalId);
        QCOMPARE(kept.at(1).toObject().value("money").toDouble(), 300.0);

        // The ids it holds stay; a new budget after the restart gets a new id.
        const APIResult edited = post("budget", "submitv2",
                                      {{"uid", userId},
                                       {"bookid", "-1"},
                                       {"flts", month},
                                       {"changelist", compact({budget(totalId, 1, 1000, QJsonValue()),
                                                               budget(QJsonValue(), 2, 10, cateId + 1)})}});
        QCOMPARE(edited.ec, std::optional<int>(200));
        const QJsonArray next = edited.json->value("list").toArray();
        QCOMPARE(next.at(0).toObject().value("budgetid").toInteger(), totalId);
        const qint64 newId = next.at(1).toObject().value("budgetid").toInteger();
        // The second entry came without an id. Its new id must differ from both earlier ones,
        // including that of the category budget this list no longer contains.
        QVERIFY(newId != totalId && newId != cateBudgetId);

        // An empty list clears the period for good.
        QCOMPARE(post("budget", "submitv2",
                      {{"uid", userId}, {"bookid", "-1"}, {"flts", month}, {"changelist", "[]"}})
                     .ec,
                 std::optional<int>(200));
        // Restarting once more shows that the cleared state was stored too, and not just dropped
        // from the running server's memory.
        again.reset();
        LocalServer third;
        QVERIFY(third.start(m_folder));
        pointClientAt(third);
        const APIResult cleared = post("budget", "list", {{"uid", userId}, {"bookid", "-1"}, {"flts", month}});
        QCOMPARE(cleared.ec, std::optional<int>(200));
        QVERIFY(cleared.json->value("list").toArray().isEmpty());
    }
};

ZV_TEST_MAIN(TestBudgetServiceStore)
#include "tst_budget_service_store.moc"
