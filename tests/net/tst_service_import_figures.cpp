// What an import confirmed on the local service does to the user's figures:
// its bills name the user's accounts without moving their balances, also
// when they are changed or deleted later, and a book made just before the
// import keeps one category tree, the import's names matched against the
// defaults it is given first.

#include "core/shared_functions.h"
#include "support/api_test_fixture.h"
#include "support/service_session.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QDir>
#include <QJsonArray>
#include <QSet>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

using Fields = QList<QPair<QString, QString>>;

APIResult post(const QString& controller, const QString& action, const Fields& fields)
{
    // No session is passed along, so the service has to be started and the user signed up before a
    // helper calls this; init() sees to both.
    return ServiceSession::post(controller, action, fields);
}

/// A new cash account of the user as the asset editor sends it; its id.
qint64 newAccount(const ServiceUser& user, const QString& name, double money)
{
    // The id goes out as -1 and the service's own is read from the answer. An answer without an
    // asset or without its id reads as 0, which the test's check for ids above 0 catches.
    const QJsonObject account{{"id", -1},       {"type", 1},    {"stype", 11},
                              {"money", money}, {"name", name}, {"createtime", 0}};
    return post("asset", "submit", {{"uid", user.id}, {"v", ServiceSession::json(account)}})
        .json->value("asset")
        .toObject()
        .value("id")
        .toInteger();
}

// Asks the service anew at each call, so a balance is what the service holds at that moment. An
// account missing from the list gives NaN, which equals no expected amount and so can't pass for
// an account holding 0.
double balanceOf(const ServiceUser& user, qint64 id)
{
    const APIResult listed = post("asset", "list", {{"uid", user.id}, {"status", "0"}});
    for (const QJsonValue& a : listed.json->value("list").toArray()) {
        if (a.toObject().value("id").toInteger() == id)
            return a.toObject().value("money").toDouble();
    }
    return qQNaN();
}

/// The user's live bills from a first pull of every book.
QList<QJsonObject> pulledBills(const ServiceUser& user)
{
    QList<QJsonObject> bills;
    Fields cursor{{"bookid", "-1"}, {"pageoffset", "0"}};
    // The bound ends the loop even if the service keeps answering that there is more.
    for (int page = 0; page < 100; ++page) {
        Fields fields{{"uid", user.id}, {"lasttimes", "{}"}};
        fields << cursor;
        const APIResult r = post("syncv2", "pull", fields);
        // A refused page drops the bills gathered so far, so a list cut short by a refusal isn't
        // taken for the whole.
        if (r.ec != std::optional<int>(200))
            return {};
        for (const QJsonValue& b : r.json->value("changes").toArray())
            bills << b.toObject();
        if (r.json->value("hasmore").toInt() != 1)
            break;
        // The answer says where the next page begins. The cursor is replaced rather than added to,
        // and the fields are built afresh for the page, so no key is sent twice.
        cursor = {{"bookid", QString::number(r.json->value("bookid").toInteger())},
                  {"pageoffset", QString::number(r.json->value("pageoffset").toInteger())},
                  {"pagesign", r.json->value("pagesign").toString()}};
    }
    return bills;
}

/// Uploads the CSV and submits it into the book as the app's own export.
APIResult submitInto(const ServiceSession& session, const ServiceUser& user, qint64 book,
                     const QByteArray& csv)
{
    const QString key = session.uploadImportFile(user, csv);
    // Without a key there is no file to name, so nothing is submitted and the caller gets a
    // default-made result.
    if (key.isEmpty())
        return {};
    return post("import", "submitfile",
                {{"uid", user.id},
                 {"v", key},
                 {"pt", "1"},
                 {"filename", "bills.csv"},
                 {"bookid", QString::number(book)}});
}

// Call this only once the submission is known to have succeeded: the batch's id is read out of its
// answer.
APIResult confirm(const ServiceUser& user, const APIResult& submitted)
{
    const QString packId = QString::number(submitted.json->value("pack").toObject().value("id").toInteger());
    return post("import", "confirmresult", {{"uid", user.id}, {"did", packId}, {"v", "true"}});
}

// Reads the entries of the list itself and doesn't descend into them. Names are kept as often as
// they come, so a category made twice shows up twice.
QStringList topNames(const ServiceUser& user, qint64 book, int type)
{
    QStringList names;
    const APIResult tree = post("category", "listv2", {{"uid", user.id}, {"bookid", QString::number(book)}});
    for (const QJsonValue& v : tree.json->value("list").toArray()) {
        if (v.toObject().value("type").toInt() == type)
            names << v.toObject().value("name").toString();
    }
    return names;
}

} // namespace

// A test gets its own service folder, service and user, so accounts, books and bills of one test
// don't reach the next.
class TestServiceImportFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ApiTestFixture>();
        m_session =
            std::make_unique<ServiceSession>(QDir(TestEnvironment::newFolder("service")).filePath("server"));
        QVERIFY(m_session->start());
        m_ann = m_session->signUp("ann@example.com");
        QVERIFY(!m_ann.id.isEmpty());
    }
    void cleanup()
    {
        // The session goes before the fixture, the reverse of the order in which init() makes
        // them.
        m_session.reset();
        m_fixture.reset();
    }

    void importedBillsMoveNoAccount();
    void aBookMadeJustBeforeKeepsOneTree();

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<ServiceSession> m_session;
    ServiceUser m_ann;
};

void TestServiceImportFigures::importedBillsMoveNoAccount()
{
    // The two balances differ, so a mix-up of the accounts would show. If the rows below moved
    // their money, Wallet would end at 928 - 72 + 300 - 40 = 1116 and the card at 10080 + 8000 -
    // 300 = 17780.
    const qint64 wallet = newAccount(m_ann, "Wallet", 928);
    const qint64 card = newAccount(m_ann, "Salary card", 10080);
    QVERIFY(wallet > 0 && card > 0);
    // One row of each kind: spending, income, a transfer and a reimbursement. The account names
    // must match those made above for the bills to be linked to them.
    const QByteArray csv = "时间,分类,类型,金额,账户1,账户2\n"
                           "2026-05-01 10:00:00,Food,支出,72,Wallet,\n"
                           "2026-05-02 10:00:00,Salary,收入,8000,Salary card,\n"
                           "2026-05-03 10:00:00,,转账,300,Salary card,Wallet\n"
                           "2026-05-04 10:00:00,Taxi,报销,40,Wallet,\n";
    const APIResult submitted = submitInto(*m_session, m_ann, -1, csv);
    QCOMPARE(submitted.ec, std::optional<int>(200));
    QCOMPARE(confirm(m_ann, submitted).ec, std::optional<int>(200));
    const auto held = [&] { return QList<double>{balanceOf(m_ann, wallet), balanceOf(m_ann, card)}; };
    QCOMPARE(held(), (QList<double>{928, 10080}));

    // The bills name the accounts, and say they came from an import.
    QList<QJsonObject> bills = pulledBills(m_ann);
    // The count comes first because the loop below would check nothing on an empty list.
    QCOMPARE(bills.size(), 4);
    for (const QJsonObject& b : bills) {
        const bool named = b.value("assetid").toInteger() == wallet ||
                           b.value("assetid").toInteger() == card || b.value("fromid").toInteger() == card;
        QVERIFY2(named, qPrintable(ServiceSession::json(b)));
        QCOMPARE(b.value("platform").toInt(), 2);
    }

    // Changed by a device (another amount, another account) and then
    // deleted, they still move nothing.
    QJsonArray changed;
    // The loop works on copies, so `bills` keeps the ids needed for the deletion. The spending of
    // 72 on Wallet, for example, is sent as 77 on the card.
    for (QJsonObject b : bills) {
        b.insert("money", b.value("money").toDouble() + 5);
        if (b.value("assetid").toInteger() == wallet)
            b.insert("assetid", card);
        b.insert("status", 2);
        changed.append(b);
    }
    // The changed bills go as JSON text inside the object, while the ids to delete below go as a
    // plain array.
    const QJsonObject edit{{"bills", QJsonObject{{"changelist", ServiceSession::json(changed)}}}};
    QCOMPARE(post("bill", "syncall", {{"uid", m_ann.id}, {"v", ServiceSession::json(edit)}}).ec,
             std::optional<int>(200));
    QCOMPARE(held(), (QList<double>{928, 10080}));
    QJsonArray ids;
    for (const QJsonObject& b : bills)
        ids.append(b.value("id"));
    const QJsonObject removal{{"bills", QJsonObject{{"dellist", ids}}}};
    QCOMPARE(post("bill", "syncall", {{"uid", m_ann.id}, {"v", ServiceSession::json(removal)}}).ec,
             std::optional<int>(200));
    QCOMPARE(held(), (QList<double>{928, 10080}));
    // Balances would also stand still if the deletion did nothing, so the bills must be gone from
    // the pull as well.
    QVERIFY(pulledBills(m_ann).isEmpty());
}

void TestServiceImportFigures::aBookMadeJustBeforeKeepsOneTree()
{
    // A default category's name in the client's language, from the user's own book.
    const QStringList defaults = topNames(m_ann, -1, 0);
    // The second name is read next, so there must be two.
    QVERIFY(defaults.size() >= 2);
    const QString shopping = defaults.at(1);
    // Nothing else is asked about the new book before the file is submitted into it; its
    // categories are listed only after the confirmation.
    const qint64 book = post("book", "submit",
                             {{"uid", m_ann.id}, {"v", ServiceSession::json(QJsonObject{{"name", "Copy"}})}})
                            .json->value("v")
                            .toObject()
                            .value("bookid")
                            .toInteger();
    QVERIFY(book > 0);

    // The first row takes the default's name and the second a new one. The account column stays
    // empty, so no account plays a part.
    const QByteArray csv = QStringLiteral("时间,分类,类型,金额,账户1\n"
                                          "2026-05-01 10:00:00,%1,支出,72,\n"
                                          "2026-05-02 10:00:00,Pets,支出,30,\n")
                               .arg(shopping)
                               .toUtf8();
    const APIResult submitted = submitInto(*m_session, m_ann, book, csv);
    QCOMPARE(submitted.ec, std::optional<int>(200));
    // Only the name the defaults lack is new.
    QCOMPARE(submitted.json->value("pack").toObject().value("new_spend_cates").toArray(), QJsonArray{"Pets"});
    const APIResult confirmed = confirm(m_ann, submitted);
    QCOMPARE(confirmed.ec, std::optional<int>(200));
    QCOMPARE(confirmed.json->value("cates").toArray().size(), 1);

    // The defaults once, with the one new name beside them, and the bill in the default category.
    QStringList names = topNames(m_ann, book, 0);
    // Both lists are sorted because the order isn't under test. With 10 defaults, 11 names are
    // wanted; a second tree would give 10 more and fail.
    QStringList wanted = defaults + QStringList{"Pets"};
    names.sort();
    wanted.sort();
    QCOMPARE(names, wanted);
    // topNames() gives no ids, so the tree is read again for the category's id.
    const APIResult tree = post("category", "listv2", {{"uid", m_ann.id}, {"bookid", QString::number(book)}});
    qint64 shoppingId = -1;
    for (const QJsonValue& v : tree.json->value("list").toArray()) {
        // The type is compared too, since a category of another type may bear the same name.
        if (v.toObject().value("name").toString() == shopping && v.toObject().value("type").toInt() == 0)
            shoppingId = v.toObject().value("id").toInteger();
    }
    bool filed = false;
    // The amount tells the two bills apart: 72 is the row under the default's name, 30 the one
    // under Pets.
    for (const QJsonObject& b : pulledBills(m_ann))
        filed = filed || (b.value("money").toDouble() == 72 && b.value("cateid").toInteger() == shoppingId);
    QVERIFY(filed);
}

ZV_TEST_MAIN(TestServiceImportFigures)
#include "tst_service_import_figures.moc"
