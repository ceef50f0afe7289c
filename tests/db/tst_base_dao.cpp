/*
 * Tests the generic table access against a temporary database: the SQL text it builds, the names
 * it refuses, and how it saves, finds and deletes rows. A small record over the key-value table
 * drives the typed operations, while raw rows in the bill and snapshot tables test bulk saving,
 * constraints and the word index. The bulk tests keep a map of the last row written for each id
 * and compare the stored table with it. Every test gets its own database from init(), except that
 * the last one puts a provider that cannot open in its place for a while.
 */
#include "db/base_dao.h"
#include "model/ibean.h"
#include "model/json_read.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

using namespace zv;
using zv::test::SqlFile;
using zv::test::TempDatabase;

namespace {

/// A minimal record over the key-value table, so the generic operations are
/// tested apart from any one domain record.
struct Entry final : public IBean
{
    // Both are optional, so a missing value stays apart from an empty text.
    std::optional<QString> key;
    std::optional<QString> value;

    Entry(std::optional<QString> k = std::nullopt, std::optional<QString> v = std::nullopt)
        : key(std::move(k)), value(std::move(v))
    {
    }
    // The names must be those of the table's columns, as the record is stored under them.
    QJsonObject toJson() const override
    {
        return {{"key", json::fromText(key)}, {"value", json::fromText(value)}};
    }
    static ReadResult<Entry> fromJson(const QJsonObject& o)
    {
        // A row with no key is no record at all, and none() lets a listing leave it out without
        // failing.
        if (!o.contains(QStringLiteral("key")))
            return ReadResult<Entry>::none();
        JsonReader r(o, "Entry");
        Entry e(r.textOrNull(QStringLiteral("key")), r.textOrNull(QStringLiteral("value")));
        return r.finish(e);
    }
};

class EntryDao final : public BaseDao<Entry>
{
public:
    // The second name is the column that findById and deleteById look in.
    EntryDao() : BaseDao(QStringLiteral("key_value"), QStringLiteral("key")) {}
};

QStringList keysOf(const QList<Entry>& entries)
{
    QStringList keys;
    // A record without a key still takes a place in the list, so a comparison shows it.
    for (const Entry& e : entries)
        keys << e.key.value_or(QStringLiteral("<null>"));
    return keys;
}

} // namespace

class TestBaseDao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Run before each test and each data row, so no rows carry over from one to the next.
    void init() { m_db = std::make_unique<TempDatabase>(); }
    void cleanup() { m_db.reset(); }

    void listingWithOrderLimitAndFilter();
    void whereText_data();
    void whereText();
    void orderText_data();
    void orderText();
    void namesOutsideTheTableAreRefused();
    void findInsertAndDelete();
    void saveAllWithClearIsAllOrNothing();
    void saveAllRowsKeepsTheLastRowOfEachKey_data();
    void saveAllRowsKeepsTheLastRowOfEachKey();
    void saveAllValuesWritesEveryRowInLongStatements_data();
    void saveAllValuesWritesEveryRowInLongStatements();
    void escapeKeyword_data();
    void escapeKeyword();
    void likeSearchMatchesLiterally();
    void billHelpers();
    void unopenableDatabaseIsAnError();

private:
    std::unique_ptr<TempDatabase> m_db;
};

// Covers the options of a listing one at a time: order, limit, filter and a negated condition.
void TestBaseDao::listingWithOrderLimitAndFilter()
{
    EntryDao dao;
    // Saved out of order, so that the sorted results below cannot come from the order of writing.
    QVERIFY(dao.saveAll({Entry("b", "2"), Entry("a", "1"), Entry("c", "3")}).ok());

    const DbResult<QList<Entry>> all = dao.listAll();
    QVERIFY(all.ok());
    QCOMPARE(all.value().size(), 3);

    ListOptions byKey;
    byKey.orderCols = {OrderByCol{QStringLiteral("key"), true}};
    QCOMPARE(keysOf(dao.listAll({}, {}, byKey).value()), (QStringList{"a", "b", "c"}));
    byKey.orderCols = {OrderByCol{QStringLiteral("key"), false}};
    // The limit applies after the order: descending with a limit of one gives the greatest key,
    // "c".
    byKey.limit = 1;
    QCOMPARE(keysOf(dao.listAll({}, {}, byKey).value()), QStringList{"c"});

    // A filter that turns down everything gives an empty list and not an error.
    const DbResult<QList<Entry>> none = dao.listAll({}, {}, {}, [](const Entry&) { return false; });
    QVERIFY(none.ok());
    QVERIFY(none.value().isEmpty());

    ListOptions notEqual;
    notEqual.whereEquals = true;
    notEqual.orderCols = {OrderByCol{QStringLiteral("key"), true}};
    // With whereEquals set, a name ending in "!" becomes "key!=?", so "b" is left out.
    QCOMPARE(keysOf(dao.listAll({QStringLiteral("key!")}, {QStringLiteral("b")}, notEqual).value()),
             (QStringList{"a", "c"}));

    // A row that reads as no record is dropped before the filter sees it.
    int seen = 0;
    const QList<QVariantMap> rows = {{{"key", "x"}, {"value", "1"}}, {{"value", "orphan"}}, {}};
    const DbResult<QList<Entry>> parsed = dao.parseDB(rows, [&seen](const Entry&) {
        ++seen;
        return true;
    });
    QCOMPARE(keysOf(parsed.value()), QStringList{"x"});
    QCOMPARE(seen, 1);
}

// With whereEquals a plain name gets "=?" and a name ending in "!" gets "!=?"; without it each
// condition is taken as written. Parts are joined by AND with a space at both ends, but no
// conditions give an entirely empty text.
void TestBaseDao::whereText_data()
{
    QTest::addColumn<QStringList>("wheres");
    QTest::addColumn<bool>("whereEquals");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("table");
    QTest::newRow("columns") << QStringList{"bookid", "type", "typeinfo"} << true
                             << " bookid=? AND type=? AND typeinfo=? "
                             << "user_budget";
    QTest::newRow("not equal") << QStringList{"userid", "type!"} << true << " userid=? AND type!=? "
                               << "user_bill";
    QTest::newRow("conditions") << QStringList{"time>=?", "time<=?"} << false << " time>=? AND time<=? "
                                << "user_bill";
    QTest::newRow("grouped") << QStringList{"(userid=? OR userid='')", "cateid>0"} << false
                             << " (userid=? OR userid='') AND cateid>0 "
                             << "user_bill";
    QTest::newRow("none") << QStringList{} << true << ""
                          << "user_bill";
}

void TestBaseDao::whereText()
{
    QFETCH(QStringList, wheres);
    QFETCH(bool, whereEquals);
    QFETCH(QString, expected);
    QFETCH(QString, table);
    // The access object is made for the row's own table, because column names are checked against
    // that table.
    const DbResult<QString> sql = TableAccess(table).generateWhereAndSQL(wheres, whereEquals);
    QVERIFY2(sql.ok(), qPrintable(sql.error()));
    QCOMPARE(sql.value(), expected);
}

// The flag beside each name means ascending. The text starts with a space so it can follow other
// SQL, and no columns give an empty text.
void TestBaseDao::orderText_data()
{
    QTest::addColumn<QList<OrderByCol>>("cols");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one ascending") << QList<OrderByCol>{{"time", true}} << " time ASC";
    QTest::newRow("bill order") << QList<OrderByCol>{{"time", false}, {"packid", false}, {"id", false}}
                                << " time DESC, packid DESC, id DESC";
    QTest::newRow("none") << QList<OrderByCol>{} << "";
}

void TestBaseDao::orderText()
{
    QFETCH(QList<OrderByCol>, cols);
    QFETCH(QString, expected);
    const DbResult<QString> sql = TableAccess(QStringLiteral("user_bill")).buildOrderSQL(cols);
    QVERIFY(sql.ok());
    QCOMPARE(sql.value(), expected);
}

// Column names and conditions become part of the SQL text and cannot be bound as values, so a name
// the table does not have must give an error before anything runs.
void TestBaseDao::namesOutsideTheTableAreRefused()
{
    EntryDao dao;
    QVERIFY(dao.saveAll({Entry("a", "1")}).ok());
    struct Case
    {
        const char* name;
        QStringList wheres;
        bool whereEquals;
        QList<OrderByCol> order;
    };
    // Each case breaks the rule in one way. With whereEquals off, the conditions are raw text, and
    // a quoted literal with content is refused there, although whereText() shows that the empty
    // literal '' is accepted.
    const QList<Case> cases = {
        {"other table's column", {"userid"}, true, {}},
        {"statement in a column", {"key=1; DROP TABLE key_value; --"}, true, {}},
        {"text literal", {"value='1'"}, false, {}},
        {"comment", {"key=? --"}, false, {}},
        {"foreign name", {"key IN (SELECT name FROM sqlite_master)"}, false, {}},
        {"separator", {"key=?; DELETE FROM key_value"}, false, {}},
        {"order by an unknown column", {}, true, {{"value; DROP TABLE key_value", true}}},
    };
    for (const Case& c : cases) {
        ListOptions options;
        options.whereEquals = c.whereEquals;
        options.orderCols = c.order;
        const DbResult<QList<QVariantMap>> rows = dao.listAllRaw(c.wheres, {QStringLiteral("a")}, options);
        // The case's name is the failure message, since all cases share this one check.
        QVERIFY2(!rows.ok(), c.name);
    }
    // The same rule holds when deleting, updating and inserting, where names also go into the
    // statement.
    QVERIFY(!dao.deleteAll({QStringLiteral("nosuch")}, {1}).ok());
    QVERIFY(!TableAccess::updateFields(1, {{QStringLiteral("status = 1, money"), 0}}).ok());
    QVERIFY(!dao.insertOrReplaceRow({{QStringLiteral("key"), "k"}, {QStringLiteral("evil\""), "v"}}).ok());
    // The table and its one row are still there, so none of the refused texts took effect.
    QCOMPARE(dao.listAll().value().size(), 1);
}

// Shows what the single-row operations answer: a missing row is a normal result with nothing in
// it, not an error.
void TestBaseDao::findInsertAndDelete()
{
    EntryDao dao;
    // A null id finds nothing and still succeeds.
    QCOMPARE(dao.findById(QVariant()).value().has_value(), false);
    QCOMPARE(dao.findById(QStringLiteral("missing")).value().has_value(), false);

    QCOMPARE(dao.insertOrReplace(Entry("k", "one")).value(), true);
    // Writing an existing key again also answers true; the listing below shows that it replaced
    // the row and did not add a second.
    QCOMPARE(dao.insertOrReplace(Entry("k", "two")).value(), true);
    const DbResult<std::optional<Entry>> found = dao.findById(QStringLiteral("k"));
    QVERIFY(found.ok());
    QCOMPARE(found.value()->value, std::optional<QString>(QStringLiteral("two")));
    QCOMPARE(dao.listAll().value().size(), 1);

    // Deleting by id answers whether a row went, while deleteAll answers how many did.
    QCOMPARE(dao.deleteById(QStringLiteral("missing")).value(), false);
    QCOMPARE(dao.deleteAll({QStringLiteral("value")}, {QStringLiteral("zzz")}).value(), 0);
    QCOMPARE(dao.deleteById(QStringLiteral("k")).value(), true);
    QVERIFY(dao.saveAll({Entry("a"), Entry("b")}).ok());
    // With no conditions the whole table is emptied.
    QCOMPARE(dao.deleteAll().value(), 2);
}

// The second argument of saveAll and saveAllRows empties the table before writing. Clearing and
// writing belong to one transaction, so either both hold or neither does.
void TestBaseDao::saveAllWithClearIsAllOrNothing()
{
    EntryDao dao;
    QVERIFY(dao.saveAll({Entry("old1"), Entry("old2")}).ok());
    // An empty list without clearing changes nothing, so both old rows remain.
    QVERIFY(dao.saveAll({}, false).ok());
    QCOMPARE(dao.listAll().value().size(), 2);

    // A failing row rolls back the clearing as well: the cached list survives.
    const TableAccess snapshots(QStringLiteral("asset_snapshot"));
    const QVariantMap good{
        {"dataid", "1_20240101"}, {"time", 1}, {"assetid", 1}, {"userid", "u"}, {"value", 5.0}};
    QVERIFY(snapshots.saveAllRows({good}).ok());
    QVariantMap bad = good;
    bad["dataid"] = "2_20240101";
    bad["time"] = QVariant::fromValue(nullptr); // NOT NULL
    QVariantMap other = good;
    other["dataid"] = "3_20240101";
    // The valid row goes first, so at the failure there is a cleared table and a new row to take
    // back. Rows written one by one without a transaction would leave "3_20240101" behind.
    const DbResult<void> failed = snapshots.saveAllRows({other, bad}, true);
    QVERIFY(!failed.ok());
    const DbResult<QList<QVariantMap>> rows = snapshots.listAllRaw();
    QCOMPARE(rows.value().size(), 1);
    QCOMPARE(rows.value().first().value("dataid").toString(), QStringLiteral("1_20240101"));

    // Clearing is not skipped for an empty list: saving nothing with it leaves an empty table.
    QVERIFY(dao.saveAll({}, true).ok());
    QVERIFY(dao.listAll().value().isEmpty());
}

// The counts lie around the number of rows one statement takes: just full, one more, and two full
// with 50 left over. Rows lacking a column and repeated ids are tried apart and then together.
void TestBaseDao::saveAllRowsKeepsTheLastRowOfEachKey_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("withoutRemarkEvery"); // 0: every row has the same columns
    QTest::addColumn<int>("repeatEvery");        // 0: every id once
    const int run = int(TableAccess::kRowsPerStatement);
    QTest::newRow("one row") << 1 << 0 << 0;
    QTest::newRow("one statement's worth") << run << 0 << 0;
    QTest::newRow("one row past it") << run + 1 << 0 << 0;
    QTest::newRow("ids repeated within and across statements") << 2 * run + 50 << 0 << 7;
    QTest::newRow("columns changing from row to row") << 2 * run + 50 << 9 << 0;
    QTest::newRow("both") << 2 * run + 50 << 4 << 5;
}

// Saves rows that replace older ones and each other, then compares the table with a map in which a
// later row overwrites an earlier one of the same id.
void TestBaseDao::saveAllRowsKeepsTheLastRowOfEachKey()
{
    QFETCH(int, rows);
    QFETCH(int, withoutRemarkEvery);
    QFETCH(int, repeatEvery);
    // An earlier version of a few bills, so that the save replaces rows too.
    const TableAccess bills(QStringLiteral("user_bill"));
    // Bill 1 is replaced in every data row. In the one-row case bill 3 is not written again, so
    // two rows are expected: the new bill 1 and the older bill 3.
    const QList<QVariantMap> older{{{"id", 1}, {"money", 0.5}, {"remark", "older"}},
                                   {{"id", 3}, {"money", 0.5}, {"remark", "older"}}};
    QVERIFY(bills.saveAllRows(older).ok());
    QList<QVariantMap> written;
    QMap<qint64, QVariantMap> expected;
    for (const QVariantMap& row : older)
        expected[row.value("id").toLongLong()] = row;
    qint64 next = 1;
    for (int i = 0; i < rows; ++i) {
        // Every repeatEvery-th row writes the id of the row three before it again.
        const bool repeat = repeatEvery > 0 && i >= 3 && i % repeatEvery == repeatEvery - 1;
        // A repeat does not move the counter on. With repeatEvery 7 the first repeat is i = 6,
        // which takes id 4 from row 3, and row 7 then gets id 7. The i >= 3 test keeps the look
        // back inside the list.
        const qint64 id = repeat ? written.at(i - 3).value("id").toLongLong() : next++;
        // Amount and remark differ in every row, so a stale version of a repeated id cannot pass
        // for the last one.
        QVariantMap row{{"id", id}, {"money", i + 1}, {"remark", QStringLiteral("row %1").arg(i)}};
        // Row 0 is always among those without a remark, and it replaces bill 1, which had one.
        if (withoutRemarkEvery > 0 && i % withoutRemarkEvery == 0)
            row.remove("remark");
        written << row;
        expected[id] = row;
    }
    QVERIFY(bills.saveAllRows(written).ok());

    const DbResult<QList<QVariantMap>> stored = bills.listAllRaw();
    QVERIFY(stored.ok());
    // One stored row for each distinct id, however often it was written.
    QCOMPARE(stored.value().size(), expected.size());
    int remarks = 0;
    for (const QVariantMap& row : stored.value()) {
        const QVariantMap want = expected.value(row.value("id").toLongLong());
        QCOMPARE(row.value("money").toDouble(), want.value("money").toDouble());
        // A row without the column replaced the whole row: none of the older remark is left.
        QCOMPARE(row.value("remark").toString(), want.value("remark").toString());
        // Counts the remarks that should be indexed; rows written without one add nothing.
        remarks += want.contains("remark") ? 1 : 0;
    }
    // The word index holds each stored remark once, and nothing of a replaced row.
    QSqlQuery indexed(m_db->db());
    QVERIFY(indexed.exec(QStringLiteral("SELECT count(*) FROM bill_remark_fts")) && indexed.next());
    QCOMPARE(indexed.value(0).toInt(), remarks);
}

// The same edges for statements of a requested length, here mostly 500 rows. What is left after
// the long statements goes into shorter ones: 2 * 500 + run + 23 fills two long ones, one of the
// usual length, and leaves 23 rows.
void TestBaseDao::saveAllValuesWritesEveryRowInLongStatements_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("longest");
    QTest::addColumn<int>("repeatEvery"); // 0: every id once
    const int run = int(TableAccess::kRowsPerStatement);
    QTest::newRow("one row") << 1 << 500 << 0;
    QTest::newRow("short of the long statement") << 499 << 500 << 0;
    QTest::newRow("one long statement") << 500 << 500 << 0;
    QTest::newRow("long, then the usual lengths") << 2 * 500 + run + 23 << 500 << 0;
    QTest::newRow("ids repeated within and across long statements") << 2 * 500 + 77 << 500 << 7;
    // More than SQLite binds in one statement: as long as the bound allows.
    QTest::newRow("longer than the bound") << 1500 << 5000 << 0;
    QTest::newRow("shorter than the usual: the usual") << 250 << 3 << 0;
}

// Like the test above, but rows are lists of values matched to the columns by position, and the
// caller names the longest statement wanted.
void TestBaseDao::saveAllValuesWritesEveryRowInLongStatements()
{
    QFETCH(int, rows);
    QFETCH(int, longest);
    QFETCH(int, repeatEvery);
    const TableAccess bills(QStringLiteral("user_bill"));
    // With these 23 columns, 1500 rows in one statement would bind 34500 values, above SQLite's
    // usual default bound of 32766. The requested 5000 rows must therefore be cut down.
    const QStringList columns{QStringLiteral("id"), QStringLiteral("money"), QStringLiteral("remark"),
                              QStringLiteral("extra"), QStringLiteral("descinfo"), QStringLiteral("fromact"),
                              QStringLiteral("targetact"), QStringLiteral("images"), QStringLiteral("username"),
                              QStringLiteral("bookname"), QStringLiteral("userid"), QStringLiteral("cateid"),
                              QStringLiteral("time"), QStringLiteral("createtime"), QStringLiteral("updatetime"),
                              QStringLiteral("assetid"), QStringLiteral("fromid"), QStringLiteral("targetid"),
                              QStringLiteral("packid"), QStringLiteral("bookid"), QStringLiteral("platform"),
                              QStringLiteral("status"), QStringLiteral("type")};
    // An earlier version of a bill, so that the save replaces a row and its indexed remark.
    QVariantList older(columns.size());
    // Positions 0, 1 and 2 are id, money and remark, in the order of the columns above; values not
    // set stay null.
    older[0] = 2;
    older[1] = 0.5;
    older[2] = QStringLiteral("older");
    QVERIFY(bills.saveAllValues(columns, {older}).ok());
    QList<QVariantList> written;
    // The expected table starts with the older bill 2, which the second row written replaces, if
    // there is one.
    QMap<qint64, QVariantList> expected{{2, older}};
    qint64 next = 1;
    for (int i = 0; i < rows; ++i) {
        const bool repeat = repeatEvery > 0 && i >= 3 && i % repeatEvery == repeatEvery - 1;
        // The ids run as in the test above: a repeat takes the id of three rows before and leaves
        // the counter alone.
        const qint64 id = repeat ? written.at(i - 3).at(0).toLongLong() : next++;
        QVariantList row(columns.size());
        row[0] = id;
        row[1] = i + 1;
        row[2] = QStringLiteral("row %1").arg(i);
        // The time lies far along the row, so a shift of values between columns or rows shows up
        // in the comparison.
        row[columns.indexOf(QStringLiteral("time"))] = 1000 + i;
        written << row;
        expected[id] = row;
    }
    QVERIFY(bills.saveAllValues(columns, written, longest).ok());

    const DbResult<QList<QVariantMap>> stored = bills.listAllRaw();
    QVERIFY(stored.ok());
    QCOMPARE(stored.value().size(), expected.size());
    for (const QVariantMap& row : stored.value()) {
        const QVariantList want = expected.value(row.value("id").toLongLong());
        QCOMPARE(row.value("money").toDouble(), want.at(1).toDouble());
        QCOMPARE(row.value("remark").toString(), want.at(2).toString());
        QCOMPARE(row.value("time").toLongLong(), want.at(columns.indexOf(QStringLiteral("time"))).toLongLong());
    }
    // The word index holds each stored remark once, and nothing of the replaced row.
    QSqlQuery indexed(m_db->db());
    QVERIFY(indexed.exec(QStringLiteral("SELECT count(*) FROM bill_remark_fts")) && indexed.next());
    // Every row here has a remark, so the index must hold as many entries as there are bills.
    QCOMPARE(indexed.value(0).toInt(), expected.size());
    QVERIFY(indexed.exec(QStringLiteral("SELECT count(*) FROM bill_remark_fts WHERE remark = 'older'")) &&
            indexed.next());
    // Id 2 belongs to the second row. A save of one row writes only id 1, so the older remark is
    // still indexed then and is gone in all longer saves.
    QCOMPARE(indexed.value(0).toInt(), rows >= 2 ? 0 : 1);
}

// A slash is put before each character that is special in a pattern, and before a slash itself.
// The slashes added are not escaped again: "50%_off" gets one before each sign.
void TestBaseDao::escapeKeyword_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("expected");
    QTest::newRow("percent and underscore") << "50%_off"
                                            << "50/%/_off";
    QTest::newRow("slash") << "a/b"
                           << "a//b";
    QTest::newRow("quote") << "it's"
                           << "it/'s";
    QTest::newRow("brackets") << "[x](y)&z"
                              << "/[x/]/(y/)/&z";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("plain") << "lunch"
                           << "lunch";
}

void TestBaseDao::escapeKeyword()
{
    QFETCH(QString, keyword);
    QFETCH(QString, expected);
    QCOMPARE(TableAccess::escapeKeyword(keyword), expected);
}

// Searches with keywords that contain wildcards. The other remarks are chosen to match if the
// wildcard were live: "500" for "50%" and "axb" for "a_b".
void TestBaseDao::likeSearchMatchesLiterally()
{
    const TableAccess bills(QStringLiteral("user_bill"));
    QVERIFY(bills
                .saveAllRows({{{"id", 1}, {"money", 1}, {"remark", "50% off"}},
                              {{"id", 2}, {"money", 1}, {"remark", "500"}},
                              {{"id", 3}, {"money", 1}, {"remark", "a_b"}},
                              {{"id", 4}, {"money", 1}, {"remark", "axb"}}})
                .ok());
    auto search = [&](const QString& keyword) {
        ListOptions options;
        options.whereEquals = false;
        // Sorted by id, so the found ids can be compared as a list.
        options.orderCols = {{"id", true}};
        const DbResult<QList<QVariantMap>> rows = bills.listAllRaw(
            {QStringLiteral("remark LIKE ? ESCAPE '/'")},
            {QLatin1Char('%') + TableAccess::escapeKeyword(keyword) + QLatin1Char('%')}, options);
        QList<qint64> ids;
        for (const QVariantMap& r : rows.value())
            ids << r.value("id").toLongLong();
        return ids;
    };
    QCOMPARE(search(QStringLiteral("50%")), QList<qint64>{1});
    QCOMPARE(search(QStringLiteral("a_b")), QList<qint64>{3});
    // Without a wildcard sign the keyword is found in both "50% off" and "500".
    QCOMPARE(search(QStringLiteral("50")), (QList<qint64>{1, 2}));
}

// Covers updating and deleting bills by id or by condition, and what each answers when no row
// matches.
void TestBaseDao::billHelpers()
{
    const TableAccess bills(QStringLiteral("user_bill"));
    QVERIFY(bills
                .saveAllRows({{{"id", 1}, {"money", 1}, {"status", 2}, {"cateid", 7}},
                              {{"id", 2}, {"money", 1}, {"status", 2}, {"cateid", 7}},
                              {{"id", 3}, {"money", 1}, {"status", 1}, {"cateid", 8}}})
                .ok());
    // Called on any access object, the helpers address the bill table.
    EntryDao other;
    QCOMPARE(other.updateFields(1, {{"status", 1}}).value(), true);
    // No bill has id 99: the call succeeds and answers false.
    QCOMPARE(other.updateFields(99, {{"status", 1}}).value(), false);
    // Answers the number of rows changed, here the two bills of category 7; the next line finds
    // both under 9.
    QCOMPARE(TableAccess::updateFieldsBy({QStringLiteral("cateid")}, {7}, {{"cateid", 9}}).value(), 2);
    QCOMPARE(bills.listAllRaw({QStringLiteral("cateid")}, {9}).value().size(), 2);

    // An empty list of ids deletes nothing and answers false; it does not stand for all rows.
    QCOMPARE(TableAccess::deleteByIds({}).value(), false);
    // One missing id does not spoil the call: 1 and 3 go, 404 matches nothing, and the answer is
    // still true.
    QCOMPARE(TableAccess::deleteByIds({1, 3, 404}).value(), true);
    const QList<QVariantMap> left = bills.listAllRaw().value();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().value("id").toLongLong(), 2LL);
}

// A database that cannot be opened must come back as an error with a text from both reading and
// writing, not as an empty list.
void TestBaseDao::unopenableDatabaseIsAnError()
{
    // A plain file where the data folder should be: the folder cannot be made.
    const QString blocker =
        zv::test::TestEnvironment::newFolder(QStringLiteral("blocked")) + QStringLiteral("/f");
    // Opening for writing creates the file. It has to exist, since a path below a plain file
    // cannot become a folder.
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    DBProvider broken(blocker + QStringLiteral("/data"), blocker + QStringLiteral("/docs"));
    // Access objects reach the database through the current provider, so this sends the DAO below
    // to the broken one.
    DBProvider::setInstance(&broken);
    EntryDao dao;
    const DbResult<QList<Entry>> rows = dao.listAll();
    QVERIFY(!rows.ok());
    QVERIFY(!rows.error().isEmpty());
    QVERIFY(!dao.insertOrReplace(Entry("k")).ok());
    // The provider is a local object known to others only by pointer, so it is taken out again
    // before it goes out of scope.
    DBProvider::setInstance(nullptr);
}

// The .moc file is included after this because the Q_OBJECT class is declared in a source file and
// not in a header.
ZV_TEST_MAIN(TestBaseDao)
#include "tst_base_dao.moc"
