/*
 * Checks the small DAOs against a new temporary database for each test run, by saving hand-made
 * records and comparing what the DAOs read back. Builder functions fill in just the fields a test
 * cares about, and reducers turn result lists into ids, names or symbols, so one comparison covers
 * both content and order. The two search tests get their keywords and expected names from the
 * slots ending in _data. Everything a test needs must be saved inside it, because nothing is
 * carried over from the one before.
 */
#include "core/core_hooks.h"
#include "core/image_host_config.h"
#include "core/kv.h"
#include "db/asset_snapshot_dao.h"
#include "db/asset_type_dao.h"
#include "db/bank_dao.h"
#include "db/book_dao.h"
#include "db/book_member_dao.h"
#include "db/book_type_dao.h"
#include "db/card_dao.h"
#include "db/currency_dao.h"
#include "db/grace_period_disable_dao.h"
#include "db/installment_dao.h"
#include "db/kv_dao.h"
#include "db/repeat_task_dao.h"
#include "db/user_log_dao.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QTest>

using namespace zv;
using zv::test::TempDatabase;

namespace {

const QString kU1 = QStringLiteral("u1");
const QString kU2 = QStringLiteral("u2");

// The id is asset, time and user run together without a separator: asset 7, time 200 and "u1" give
// "7200u1". Asset 71 at time 50 and asset 7 at time 150 would both start with "7150", so pick
// numbers that cannot clash.
AssetSnapshot snapshot(qint64 assetId, qint64 time, const QString& user, double value)
{
    return AssetSnapshot(assetId, QString::number(assetId) + QString::number(time) + user, false, time, user,
                         value);
}

// A null pointer leaves name2 or name3 as Bank itself initialises it, instead of assigning an
// empty text.
Bank bank(const char* name, const char* name2 = nullptr, const char* name3 = nullptr)
{
    Bank b;
    b.name = QString::fromUtf8(name);
    if (name2)
        b.name2 = QString::fromUtf8(name2);
    if (name3)
        b.name3 = QString::fromUtf8(name3);
    return b;
}

// The symbol is decoded as Latin-1 and the name as UTF-8, so accented or Chinese text belongs in
// the name. Price and price time are fixed; a test that cares about them sets them afterwards.
Currency currency(const char* symbol, const char* name, int iscommon)
{
    Currency c;
    c.symbol = QString::fromLatin1(symbol);
    c.name = QString::fromUtf8(name);
    c.sign = QStringLiteral("$");
    c.iscommon = iscommon;
    c.baseprice = 1;
    c.pricetime = 0;
    return c;
}

Installment plan(qint64 id, const QString& user, qint64 assetId, qint64 start)
{
    Installment p;
    p.dataId = id;
    p.userid = user;
    p.assetid = assetId;
    p.startInSec = start;
    return p;
}

// The sort of 9 lies outside the positions 0 to 2 that cardsReOrdered expects, so a sort that was
// never rewritten shows up.
Card card(qint64 id)
{
    Card c;
    c.id = id;
    c.userid = kU1;
    c.sort = 9;
    return c;
}

// Keeps the order of the records, so comparing the result also checks the sorting of a query. The
// callable may pick any number; snapshotsByAsset uses it for times.
template <typename T, typename F> QList<qint64> ids(const QList<T>& records, F id)
{
    QList<qint64> out;
    for (const T& r : records)
        out << id(r);
    return out;
}

QStringList bankNames(const QList<Bank>& banks)
{
    QStringList out;
    for (const Bank& b : banks)
        out << b.name;
    return out;
}

QStringList symbols(const QList<Currency>& list)
{
    QStringList out;
    for (const Currency& c : list)
        out << c.symbol;
    return out;
}

} // namespace

class TestSmallDaos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each test function and also before each data row, so every keyword
    // of a search test starts with an empty set of saved records.
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        KV::initAt(test::TestEnvironment::newFolder("kv"));
    }
    // Runs after a failed test too. Hooks and caches are reset while the database still exists,
    // and the database goes last.
    void cleanup()
    {
        CoreHooks::reset();
        ImageHostConfig::clearCaches();
        m_db.reset();
    }

    void snapshotsByAsset();
    void bankSearch_data();
    void bankSearch();
    void booksOfAUser();
    void bookMembersReplaced();
    void cardsReOrdered();
    void currencyRefreshKeepsChoices();
    void currencySearch_data();
    void currencySearch();
    void installmentsByAssetAndYear();
    void cataloguesAndNamedValues();
    void userLogNeverOverwritten();
    void regionSwitchIsLogged();

private:
    // The DAOs are built without being given a database, so this object must exist before a test
    // uses one.
    std::unique_ptr<TempDatabase> m_db;
};

// Of the five rows, three belong to asset 7 and u1. The other two differ in just the user or just
// the asset, so a query that ignores either one would return a time of 150 too.
void TestSmallDaos::snapshotsByAsset()
{
    AssetSnapshotDao dao;
    QVERIFY(dao.saveAll({snapshot(7, 100, kU1, 1), snapshot(7, 200, kU1, 2), snapshot(7, 300, kU1, 3),
                         snapshot(7, 150, kU2, 9), snapshot(8, 150, kU1, 9)})
                .ok());
    Asset asset(kU1);
    asset.assetId = 7;
    asset.name = QStringLiteral("Wallet");

    // The time limit is inclusive: 200 is returned and 300 is not.
    const QList<AssetSnapshot> upTo200 = dao.loadByAsset(kU1, asset, 200).value();
    QCOMPARE(ids(upTo200, [](const AssetSnapshot& s) { return s.time; }), (QList<qint64>{100, 200}));
    for (const AssetSnapshot& s : upTo200) {
        QVERIFY(s.asset);
        // The asset was never saved and the snapshots were built without one, so this name can
        // only come from the asset passed to loadByAsset.
        QCOMPARE(s.asset->name, QStringLiteral("Wallet"));
        QCOMPARE(s.userid, kU1);
    }
    QVERIFY(dao.loadByAsset(kU1, asset, 99).value().isEmpty());
    QCOMPARE(dao.loadByAsset(kU2, asset, 1000).value().size(), 1);

    const std::optional<AssetSnapshot> found = dao.findById(QStringLiteral("7200u1")).value();
    QVERIFY(found);
    QCOMPARE(found->value, 2.0);
}

void TestSmallDaos::bankSearch_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("first name") << "Merchants" << QStringList{"China Merchants Bank"};
    QTest::newRow("second name") << "CMB" << QStringList{"China Merchants Bank"};
    QTest::newRow("third name") << "zhaohang" << QStringList{"China Merchants Bank"};
    // All three banks match, and they are expected in the order in which bankSearch saves them.
    QTest::newRow("shared part") << "Bank"
                                 << QStringList{"China Merchants Bank", "Bank_of 100%", "Bank of Tests"};
    QTest::newRow("percent is literal") << "100%" << QStringList{"Bank_of 100%"};
    // As a LIKE wildcard the underscore would also match the space in "Bank of Tests", and that
    // bank would be found too.
    QTest::newRow("underscore is literal") << "k_o" << QStringList{"Bank_of 100%"};
    // No bank name contains this text, so the result is empty as long as the keyword is compared
    // as text and not run as SQL.
    QTest::newRow("quote cannot break out") << "' OR 1=1 --" << QStringList{};
    QTest::newRow("empty finds all") << ""
                                     << QStringList{"China Merchants Bank", "Bank_of 100%", "Bank of Tests"};
}

void TestSmallDaos::bankSearch()
{
    QFETCH(QString, keyword);
    BankDao dao;
    QVERIFY(dao.saveAll({bank("China Merchants Bank", "CMB", "zhaohang"), bank("Bank_of 100%"),
                         bank("Bank of Tests")},
                        true)
                .ok());
    QTEST(bankNames(dao.search(keyword).value()), "found");
}

// u1 owns books 1 and 2, the second one hidden, and is a member of book 3, which u2 owns. Book 4
// has nothing to do with u1.
void TestSmallDaos::booksOfAUser()
{
    BookDao dao;
    Book own(1, kU1);
    Book hidden(2, kU1);
    hidden.visible = 0;
    Book shared(3, kU2);
    shared.memberId = kU1;
    Book foreign(4, kU2);
    QVERIFY(dao.saveAll({own, hidden, shared, foreign}).ok());

    QCOMPARE(dao.findByUserAndId(1, kU1).value()->bookid, qint64(1));
    QCOMPARE(dao.findByUserAndId(3, kU1).value()->bookid, qint64(3));
    QVERIFY(!dao.findByUserAndId(4, kU1).value());
    // A missing id gives an empty optional, not an arbitrary book of the user.
    QVERIFY(!dao.findByUserAndId(std::nullopt, kU1).value());

    // The second argument filters by visibility and -1 turns the filter off. For u1 that gives
    // books 1, 2 and 3, then 1 and 3 for visible, then 2 for hidden. Book 3 counts for its owner
    // u2 as well as for its member.
    QCOMPARE(dao.totalCount(kU1, -1).value(), 3);
    QCOMPARE(dao.totalCount(kU1, 1).value(), 2);
    QCOMPARE(dao.totalCount(kU1, 0).value(), 1);
    QCOMPARE(dao.totalCount(kU2, -1).value(), 2);
    QCOMPARE(dao.totalCount(QStringLiteral("nobody"), -1).value(), 0);
}

// The second argument of saveAll names the book whose members are replaced. The row for book 6 is
// saved along with the first call and must survive the later ones, which name book 5.
void TestSmallDaos::bookMembersReplaced()
{
    BookMemberDao dao;
    QVERIFY(dao.saveAll({BookMember(5, kU1), BookMember(5, kU2), BookMember(6, kU1)}, 5).ok());
    QCOMPARE(dao.listByBook(5).value().size(), 2);

    QVERIFY(dao.saveAll({BookMember(5, QStringLiteral("u3"))}, 5).ok());
    const QList<BookMember> now = dao.listByBook(5).value();
    QCOMPARE(now.size(), 1);
    QCOMPARE(now.first().id, QStringLiteral("u3"));

    // An empty list is a valid replacement: it removes the last member of book 5 instead of being
    // skipped.
    QVERIFY(dao.saveAll({}, 5).ok());
    QVERIFY(dao.listByBook(5).value().isEmpty());
    QCOMPARE(dao.listByBook(6).value().size(), 1);
}

// The position in the list becomes the sort, whatever the ids are: 30, 10, 20 get 0, 1, 2. The
// cards were not saved beforehand, so reOrder must store them as well, and it updates the caller's
// list too.
void TestSmallDaos::cardsReOrdered()
{
    CardDao dao;
    QList<Card> cards{card(30), card(10), card(20)};
    QVERIFY(dao.reOrder(cards).ok());
    QCOMPARE(dao.findById(30).value()->sort.value_or(-1), 0);
    QCOMPARE(dao.findById(10).value()->sort.value_or(-1), 1);
    QCOMPARE(dao.findById(20).value()->sort.value_or(-1), 2);
    QCOMPARE(cards.at(2).sort.value_or(-1), 2);
}

// A stored iscommon other than 0 wins over the incoming one: USD stays 1 and EUR stays -1 although
// the refresh brings 0. A stored 0 gives way, so JPY becomes 1, and the new GBP keeps the 1 it
// came with. Name and price are taken from the refresh.
void TestSmallDaos::currencyRefreshKeepsChoices()
{
    CurrencyDao dao;
    QVERIFY(
        dao.saveAll({currency("USD", "Dollar", 1), currency("EUR", "Euro", -1), currency("JPY", "Yen", 0)})
            .ok());
    // Only an iscommon of 1 counts as selected; -1 and 0 are both left out.
    QCOMPARE(symbols(dao.listSelected().value()), QStringList{"USD"});

    Currency usd = currency("USD", "US Dollar", 0);
    usd.baseprice = 7.1;
    QVERIFY(
        dao.saveAll({usd, currency("EUR", "Euro", 0), currency("JPY", "Yen", 1), currency("GBP", "Pound", 1)})
            .ok());
    QCOMPARE(dao.findById(QStringLiteral("USD")).value()->iscommon, 1);
    QCOMPARE(dao.findById(QStringLiteral("USD")).value()->baseprice, 7.1);
    QCOMPARE(dao.findById(QStringLiteral("USD")).value()->name, QStringLiteral("US Dollar"));
    QCOMPARE(dao.findById(QStringLiteral("EUR")).value()->iscommon, -1);
    QCOMPARE(dao.findById(QStringLiteral("JPY")).value()->iscommon, 1);
    QCOMPARE(dao.findById(QStringLiteral("GBP")).value()->iscommon, 1);
    QCOMPARE(dao.listAll().value().size(), 4);
}

void TestSmallDaos::currencySearch_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("found");
    // The lower-case keyword finds the upper-case symbol, so the search ignores case.
    QTest::newRow("by symbol") << "us" << QStringList{"USD"};
    QTest::newRow("by name") << "Euro" << QStringList{"EUR"};
    // As a wildcard the underscore would match any character and find both currencies.
    QTest::newRow("underscore is literal") << "_" << QStringList{};
    QTest::newRow("quote is literal") << "'" << QStringList{};
}

void TestSmallDaos::currencySearch()
{
    QFETCH(QString, keyword);
    CurrencyDao dao;
    QVERIFY(dao.saveAll({currency("USD", "Dollar", 0), currency("EUR", "Euro", 0)}).ok());
    QTEST(symbols(dao.search(keyword).value()), "found");
}

void TestSmallDaos::installmentsByAssetAndYear()
{
    InstallmentDao dao;
    // startOfDay uses the local time zone, so the limits of a year are local midnights and the
    // seconds differ from machine to machine.
    const qint64 start2026 = QDate(2026, 1, 1).startOfDay().toSecsSinceEpoch();
    const qint64 start2027 = QDate(2027, 1, 1).startOfDay().toSecsSinceEpoch();
    // Plans 2 and 5 start one second before a year begins. Plan 2 therefore still belongs to 2026,
    // and plan 5 falls into 2025 and appears in neither of the two years queried.
    QVERIFY(
        dao.saveAll({plan(1, kU1, 7, start2026), plan(2, kU1, 8, start2027 - 1), plan(3, kU1, 7, start2027),
                     plan(4, kU2, 7, start2026), plan(5, kU1, 7, start2026 - 1)},
                    true)
            .ok());
    const auto planId = [](const Installment& p) { return p.dataId.value_or(-1); };
    QCOMPARE(ids(dao.listByYear(kU1, 2026).value(), planId), (QList<qint64>{1, 2}));
    QCOMPARE(ids(dao.listByYear(kU1, 2027).value(), planId), (QList<qint64>{3}));
    // Listing by asset has no time limit, so plan 5 appears here.
    QCOMPARE(ids(dao.listByAsset(kU1, 7).value(), planId), (QList<qint64>{1, 3, 5}));
    QCOMPARE(ids(dao.listByAsset(kU2, 7).value(), planId), (QList<qint64>{4}));
}

void TestSmallDaos::cataloguesAndNamedValues()
{
    KVDao kv;
    KeyValue covers;
    covers.key = QStringLiteral("book_covers");
    covers.value = QStringLiteral("[1]");
    QVERIFY(kv.insertOrReplace(covers).value());
    covers.value = QStringLiteral("[2]");
    // The same key again replaces the value and adds no second row.
    QVERIFY(kv.insertOrReplace(covers).value());
    QCOMPARE(kv.findById(QStringLiteral("book_covers")).value()->value, QStringLiteral("[2]"));
    QCOMPARE(kv.listAll().value().size(), 1);

    GracePeriodDisableDao graces;
    QVERIFY(graces.saveAll({GracePeriodDisable(3), GracePeriodDisable(4)}, true).ok());
    // With true as second argument the new list replaces the old one, so 3 and 4 are gone and 5
    // alone remains.
    QVERIFY(graces.saveAll({GracePeriodDisable(5)}, true).ok());
    QCOMPARE(ids(graces.listAll().value(), [](const GracePeriodDisable& g) { return g.id; }),
             (QList<qint64>{5}));

    BookType kind;
    kind.type = 2;
    kind.name = QStringLiteral("Travel");
    QVERIFY(BookTypeDao().saveAll({kind}).ok());
    QCOMPARE(BookTypeDao().listAll().value().first().name, std::optional<QString>(QStringLiteral("Travel")));

    AssetTypeWrapper heading;
    heading.name = QStringLiteral("Cash");
    QVERIFY(AssetTypeDao().saveAll({heading}, true).ok());
    // The wrapper was given a name and nothing else, and it must still count as a heading after
    // being saved and read back.
    QVERIFY(AssetTypeDao().listAll().value().first().isHeading());

    RepeatTask task;
    task.taskId = 11;
    task.type = 1;
    QVERIFY(RepeatTaskDao().saveAll({task}).ok());
    RepeatTask other;
    other.taskId = 12;
    QVERIFY(RepeatTaskDao().saveAll({other}, true).ok());
    QCOMPARE(
        ids(RepeatTaskDao().listAll().value(), [](const RepeatTask& t) { return t.taskId.value_or(-1); }),
        (QList<qint64>{12}));
}

void TestSmallDaos::userLogNeverOverwritten()
{
    UserLogDao dao;
    UserLog first = UserLog::newLog(QStringLiteral("Tag"), QStringLiteral("first"));
    QVERIFY(dao.insert(first).ok());
    // The copy shares everything with the first log except the message, so it collides on the key.
    // The insert must report an error and leave the stored row as it was.
    UserLog clash = first;
    clash.message = QStringLiteral("second");
    QVERIFY(!dao.insert(clash).ok());
    const QList<UserLog> logs = dao.listAll().value();
    QCOMPARE(logs.size(), 1);
    QCOMPARE(logs.first().message, QStringLiteral("first"));
}

void TestSmallDaos::regionSwitchIsLogged()
{
    // The caches are cleared first so that the first switch starts from an empty location, and the
    // log is installed before the first update so that none is missed.
    ImageHostConfig::clearCaches();
    UserLogDao::installLocationLog();
    ImageHostConfig::updateLocation(true);
    ImageHostConfig::updateLocation(false);
    // Repeating a value is still logged. An empty location is written as "Empty" after "new=" but
    // as nothing after "old=".
    ImageHostConfig::updateLocation(false);

    QStringList messages;
    for (const UserLog& log : UserLogDao().listAll().value()) {
        QCOMPARE(log.tag, std::optional<QString>(QStringLiteral("SwitchLocation")));
        messages << log.message;
    }
    // Both lists are sorted before comparing, so the test does not depend on the order in which
    // listAll returns the logs.
    messages.sort();
    QStringList expected{"old=;new=xp", "old=xp;new=Empty", "old=;new=Empty"};
    expected.sort();
    QCOMPARE(messages, expected);
}

// The class with Q_OBJECT lives in a source file, so the output of moc has to be included here for
// its meta-object to be defined.
ZV_TEST_MAIN(TestSmallDaos)
#include "tst_small_daos.moc"
