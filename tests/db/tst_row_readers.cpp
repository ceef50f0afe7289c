/*
 * Holds the row readers, which take bills and categories straight from a statement's columns, to
 * the general route through row maps and parseDB(). Each case is a plain row with some columns
 * replaced, written with bound values so that a blob, a NULL or a fraction can be tried. Both
 * routes must give the same fields or the same error, and the reader must itself tell whether it
 * took the row. A second test covers extension texts that repeat between rows. Everything runs
 * twice, with statements going straight to SQLite and through QtSql.
 */
#include "db/bill_dao.h"
#include "db/bill_row_reader.h"
#include "db/category_dao.h"
#include "db/category_row_reader.h"
#include "db/statement_cache.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace zv;
using zv::test::TempDatabase;

namespace {

// Every row of these tests has a 19-digit id: one that a double would round.
constexpr qint64 kId = 1710000000000123457;

/// JSON text written with single quotes (moc misreads escaped quotes).
QString jsonText(const char* text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('\''), QLatin1Char('"'));
}

/// Inserts one row: the given columns, bound as they are (an invalid
/// QVariant is SQL NULL, a QByteArray a blob).
QString insertRow(QSqlDatabase db, const QString& table, const QVariantMap& row)
{
    QStringList marks;
    for (qsizetype i = 0; i < row.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery q(db);
    // Names and values both come from the map in key order, so each mark gets the value of its own
    // column. Only the names are pasted into the text.
    if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, row.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(',')))))
        return q.lastError().text();
    for (const QVariant& v : row)
        q.addBindValue(v);
    return q.exec() ? QString() : q.lastError().text();
}

/// What a reading gave, in a form that tells every field apart (the JSON
/// form writes no images and empty images alike).
QString outcome(const DbResult<QList<Bill>>& read)
{
    if (!read)
        return QStringLiteral("error: ") + read.error();
    QStringList out;
    for (const Bill& b : read.value()) {
        out << b.toString()
            << (b.images ? QStringLiteral("images ") + b.images->join(QLatin1Char('|'))
                         : QStringLiteral("no images"))
            << (b.extra ? QStringLiteral("extra") : QStringLiteral("no extra"));
    }
    return out.join(QLatin1Char('\n'));
}

QString outcome(const DbResult<QList<Category>>& read)
{
    if (!read)
        return QStringLiteral("error: ") + read.error();
    QStringList out;
    for (const Category& c : read.value())
        out << zv::json::toText(c.toJson());
    return out.join(QLatin1Char('\n'));
}

/// The two readings of the table's one row (id kId): through the listing,
/// and through the row map and fromJson.
struct Readings
{
    bool direct = false; // the reader took the row straight from the columns
    QString listed;
    QString general;
    bool readable = false;
};

// Reads the row three ways: with the Reader on an open statement, whose verdict goes into direct,
// with listByIds(), and as raw row maps through parseDB(). The table must hold just the row kId,
// since the first query has no condition and takes whatever row comes first.
template <typename Dao, typename Reader, typename Record> Readings readBoth(TempDatabase& db)
{
    const Dao dao;
    Readings r;
    DbResult<StatementCache::Lease> lease =
        db.provider().statements().run(db.db(), QStringLiteral("SELECT * FROM %1").arg(dao.getTableName()), {});
    if (lease.ok() && lease.value().rows().next()) {
        Record record;
        // False from read() means that the row is left to the general reading, not that it is
        // broken. A statement that fails or finds no row leaves direct false too.
        r.direct = Reader(lease.value().rows()).read(lease.value().rows(), record);
    }
    const auto listed = dao.listByIds({kId});
    const DbResult<QList<QVariantMap>> rows = dao.listAllRaw({QStringLiteral("id")}, {kId});
    r.listed = outcome(listed);
    // An error of the raw listing stays without the prefix that outcome() adds, so it does not
    // pass for the same failure in parsing.
    r.general = rows ? outcome(dao.parseDB(rows.value())) : rows.error();
    // Exactly one record has to come back; an empty list counts as not readable.
    r.readable = listed.ok() && listed.value().size() == 1;
    return r;
}

/// A row of the table that every reading accepts.
QVariantMap plainRow(const QString& table)
{
    if (table == QLatin1String("category"))
        return {{"id", kId},      {"name", "Lunch"}, {"type", 0},  {"sort", 3},     {"icon", "i.png"},
                {"userid", "u1"}, {"parentid", 10},  {"level", 2}, {"editable", 0}, {"bookid", 7}};
    return {{"id", kId},
            {"userid", "u1"},
            {"bookid", 7},
            {"type", 0},
            {"remark", "lunch"},
            {"money", 12.5},
            {"status", 2},
            {"cateid", 11},
            {"time", 1700000000},
            {"createtime", 1700000001},
            {"updatetime", 1700000002},
            {"assetid", 21},
            {"fromid", -1},
            {"targetid", -1},
            {"descinfo", "Cash"},
            {"extra", "null"},
            {"fromact", "a"},
            {"targetact", "b"},
            {"packid", -1},
            {"images", jsonText("['x.jpg']")},
            {"platform", 0},
            {"username", "Ann"},
            {"bookname", "Daily"}};
}

} // namespace

class TestRowReaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data()
    {
        // Global data: every test function runs once for each of these rows, times its own rows,
        // so both ways of running statements meet the same cases.
        QTest::addColumn<bool>("straight");
        QTest::newRow("straight to SQLite") << true;
        QTest::newRow("through QtSql") << false;
    }
    void init()
    {
        QFETCH_GLOBAL(bool, straight);
        m_db = std::make_unique<TempDatabase>();
        m_db->provider().statements().setDirect(straight);
    }
    void cleanup() { m_db.reset(); }

    void rowsReadAsTheGeneralReading_data();
    void rowsReadAsTheGeneralReading();
    void repeatedExtraTextsReadAlike();

private:
    std::unique_ptr<TempDatabase> m_db;
};

void TestRowReaders::rowsReadAsTheGeneralReading_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariantMap>("columns"); // replacing those of the plain row
    QTest::addColumn<bool>("direct");
    QTest::addColumn<bool>("readable");
    // Starts a data row with the table name filled in and returns it, so each case goes on with
    // the replaced columns, whether the reader takes the row itself, and whether it can be read at
    // all.
    const auto bill = [](const char* name) -> QTestData& {
        return QTest::addRow("bill, %s", name) << QStringLiteral("user_bill");
    };
    const auto category = [](const char* name) -> QTestData& {
        return QTest::addRow("category, %s", name) << QStringLiteral("category");
    };

    const QVariant null;
    bill("plain") << QVariantMap{} << true << true;
    bill("NULL in every nullable column")
        << QVariantMap{{"remark", null},  {"cateid", null},  {"createtime", null}, {"updatetime", null},
                       {"assetid", null}, {"fromid", null},  {"targetid", null},   {"descinfo", null},
                       {"extra", null},   {"fromact", null}, {"targetact", null},  {"packid", null},
                       {"bookid", null},  {"images", null},  {"platform", null},   {"username", null},
                       {"bookname", null}}
        << true << true;
    bill("whole amount stored as integer") << QVariantMap{{"money", 12}} << true << true;
    // Doubles near 1.7e18 lie 256 apart, so an id that passed through one would come back changed.
    // The ids stand here as column values, as a JSON key and as a JSON number.
    bill("19-digit ids in columns and extension")
        << QVariantMap{{"cateid", qint64(1710000000000999999)},
                       {"packid", qint64(1710000000000888888)},
                       {"extra",
                        jsonText("{'rfds':{'1710000000000123458':2.5},'bxsid':1710000000000123459}")}}
        << true << true;
    // This is JSON text of four letters, unlike the SQL NULL above; the reader has to take both.
    bill("extension written as null") << QVariantMap{{"extra", "null"}} << true << true;
    bill("empty extension object") << QVariantMap{{"extra", "{}"}} << true << true;
    bill("extension with currency amounts")
        << QVariantMap{{"extra", jsonText("{'curr':{'ss':'USD','sv':3,'ts':'CNY','tv':21.5},'flag':3}")}}
        << true << true;
    bill("images with a null entry") << QVariantMap{{"images", jsonText("['a.jpg',null,'b.jpg']")}} << true
                                     << true;
    bill("images written as null") << QVariantMap{{"images", "null"}} << true << true;
    // An amount may come as text when the text is a number; the later case with 'lots' is refused.
    bill("amount text in the extension")
        << QVariantMap{{"extra", jsonText("{'transfee':'1.5'}")}} << true << true;

    // Left to the general reading, which accepts them leniently ...
    bill("extension as an empty list") << QVariantMap{{"extra", "[]"}} << false << true;
    // The fraction makes the reader step aside, while the general reading still accepts the row.
    bill("fractional creation time") << QVariantMap{{"createtime", 1700000000.7}} << false << true;
    bill("remark stored as a blob") << QVariantMap{{"remark", QByteArray("blob")}} << false << true;
    // ... or refuses them, with its own words.
    bill("no user") << QVariantMap{{"userid", null}} << false << false;
    // 3000000000 is above 2147483647, the largest signed 32-bit value, and has to be refused
    // rather than wrapped to a negative type.
    bill("type beyond 32 bits") << QVariantMap{{"type", qint64(3000000000)}} << false << false;
    bill("book that is not a number") << QVariantMap{{"bookid", "book"}} << false << false;
    bill("platform that is not a number") << QVariantMap{{"platform", "x"}} << false << false;
    bill("extension that is not JSON") << QVariantMap{{"extra", "{oops"}} << false << false;
    bill("extension amount that is not a number")
        << QVariantMap{{"extra", jsonText("{'transfee':'lots'}")}} << false << false;
    bill("image entry that is not a text") << QVariantMap{{"images", "[1]"}} << false << false;
    // Valid JSON, but a single text and no list, so it is refused, while the written null above is
    // accepted.
    bill("images that are not a list") << QVariantMap{{"images", jsonText("'a.jpg'")}} << false << false;

    category("plain") << QVariantMap{} << true << true;
    // The type is missing from this list because a category without one is refused, as a later
    // case checks.
    category("NULL in every nullable column")
        << QVariantMap{{"name", null},     {"sort", null},  {"icon", null},     {"userid", null},
                       {"parentid", null}, {"level", null}, {"editable", null}, {"bookid", null}}
        << true << true;
    category("19-digit parent") << QVariantMap{{"parentid", qint64(1710000000000999999)}} << true << true;
    category("name stored as a blob") << QVariantMap{{"name", QByteArray("Food")}} << false << true;
    category("no type") << QVariantMap{{"type", null}} << false << false;
    category("sort beyond 32 bits") << QVariantMap{{"sort", qint64(3000000000)}} << false << false;
}

void TestRowReaders::rowsReadAsTheGeneralReading()
{
    QFETCH(QString, table);
    QFETCH(QVariantMap, columns);
    QFETCH(bool, direct);
    QFETCH(bool, readable);
    QVariantMap row = plainRow(table);
    // insert() replaces the plain value under the same key, so a case names only the columns it
    // changes.
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        row.insert(it.key(), it.value());
    QCOMPARE(insertRow(m_db->db(), table, row), QString());

    const Readings r = table == QLatin1String("category")
                           ? readBoth<CategoryDao, CategoryRowReader, Category>(*m_db)
                           : readBoth<BillDao, BillRowReader, Bill>(*m_db);
    // The expected value does not depend on the global row: the reader has to decide alike over
    // SQLite and over QtSql.
    QCOMPARE(r.direct, direct);
    // For refused rows this compares error texts, so the listing must fail with the same words as
    // the general reading.
    QCOMPARE(r.listed, r.general);
    QCOMPARE(r.readable, readable);
    // Two readings that rounded the id alike would still be equal, so its exact digits are looked
    // for as well.
    if (readable)
        QVERIFY2(r.listed.contains(QString::number(kId)), qPrintable(r.listed));
}

void TestRowReaders::repeatedExtraTextsReadAlike()
{
    // Two rows with the same extension text, then one with another, read
    // twice: the second reading takes the kept extensions, and each bill
    // keeps the extension of its own text.
    const QString fee = jsonText("{'transfee':2,'rfds':{'1710000000000123999':1.5}}");
    const QString flag = jsonText("{'flag':1}");
    // Rows 0 and 1 share the fee text, row 2 has the flag text. The times run 100, 99, 98, and the
    // checks below go by position, so they need the listing to keep this order.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(insertRow(m_db->db(), QStringLiteral("user_bill"),
                           {{"id", kId + i},
                            {"userid", "u1"},
                            {"money", 1},
                            {"time", 100 - i},
                            {"type", 0},
                            {"status", 1},
                            {"extra", i < 2 ? fee : flag}}),
                 QString());
    }
    ListOptions options;
    options.orderCols = BillDao::billOrderCols();
    const DbResult<QList<Bill>> first = BillDao().listAll({}, {}, options);
    const DbResult<QList<Bill>> again = BillDao().listAll({}, {}, options);
    QVERIFY(first.ok() && again.ok());
    QCOMPARE(outcome(again), outcome(first));
    const QList<Bill>& bills = again.value();
    QCOMPARE(bills.size(), 3);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(bills.at(i).extra->transfee, 2.0);
        QCOMPARE(bills.at(i).extra->getRefundBillIds(), QList<qint64>{1710000000000123999});
    }
    // An extension taken from the wrong text would show here as a fee of 2 or as refunds; a text
    // with only a flag leaves the fee at 0 and the refunds unset.
    QCOMPARE(bills.at(2).extra->transfee, 0.0);
    QCOMPARE(bills.at(2).extra->flag, 1);
    QVERIFY(!bills.at(2).extra->rfds);
}

ZV_TEST_MAIN(TestRowReaders)
#include "tst_row_readers.moc"
