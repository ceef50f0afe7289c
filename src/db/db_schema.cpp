/*
 * Keeps the tables as data and renders SQL text from them; no statement is run here. buildTables()
 * writes the list once, tables() holds it for the life of the process, table() searches it, and
 * both createSql() overloads render its entries. Since the CREATE statements say IF NOT EXISTS, a
 * column added to the list reaches new files only: a file that already has the table needs an
 * ALTER TABLE, which buildAppendColumn() writes. indexSqls() stands apart from the list and names
 * the columns of user_bill by hand, so a rename must be made in both places.
 */
#include "db/db_schema.h"

namespace zv {

namespace {

// The constraints are raw SQL that follows the type, so a text default has to bring its own
// quotes. Left empty, they add nothing to the definition.
ColumnDef col(const char* name, const char* type, const char* constraints = "")
{
    return ColumnDef{QString::fromLatin1(name), QString::fromLatin1(type), QString::fromLatin1(constraints)};
}

// The types are SQLite's declared types, which set an affinity rather than a strict type. NUMBER
// gives NUMERIC affinity, so an amount of 12.0 is stored as the integer 12 while 12.5 stays a
// floating-point value.
QList<TableDef> buildTables()
{
    QList<TableDef> t;
    // The id, being exactly INTEGER PRIMARY KEY, is the row id itself: it needs no index of its
    // own, and an insert without it gets a number assigned. The default -1 of bookid applies only
    // when an INSERT leaves the column out; an explicit NULL is stored as NULL, which "bookid =
    // -1" does not match.
    t << TableDef{QStringLiteral("user_bill"),
                  {col("id", "INTEGER", "PRIMARY KEY"),
                   col("userid", "TEXT"),
                   col("type", "INTEGER", "DEFAULT 0"),
                   col("remark", "TEXT"),
                   col("money", "NUMBER", "NOT NULL"),
                   col("status", "INTEGER"),
                   col("cateid", "INTEGER"),
                   col("time", "INTEGER"),
                   col("createtime", "INTEGER"),
                   col("updatetime", "INTEGER"),
                   col("assetid", "INTEGER"),
                   col("fromid", "INTEGER"),
                   col("targetid", "INTEGER"),
                   col("descinfo", "TEXT"),
                   col("extra", "TEXT"),
                   col("fromact", "TEXT"),
                   col("targetact", "TEXT"),
                   col("packid", "INTEGER", "DEFAULT -1"),
                   col("bookid", "INTEGER", "DEFAULT -1"),
                   col("images", "TEXT"),
                   col("platform", "INTEGER", "DEFAULT 0"),
                   col("username", "TEXT"),
                   col("bookname", "TEXT")}};
    t << TableDef{QStringLiteral("category"),
                  {col("id", "INTEGER", "PRIMARY KEY"), col("name", "TEXT"),
                   col("type", "INTEGER", "DEFAULT 0"), col("sort", "INTEGER", "DEFAULT 0"),
                   col("icon", "TEXT"), col("userid", "TEXT"), col("parentid", "INTEGER", "DEFAULT -1"),
                   col("level", "INTEGER", "DEFAULT 1"), col("editable", "INTEGER", "DEFAULT 1"),
                   col("bookid", "INTEGER", "DEFAULT -1")}};
    // AUTOINCREMENT keeps the id of a deleted row from being handed out again. SQLite accepts it
    // only on a column typed exactly INTEGER PRIMARY KEY.
    t << TableDef{QStringLiteral("category_icon"),
                  {col("id", "INTEGER", "NOT NULL PRIMARY KEY AUTOINCREMENT"), col("groupname", "TEXT"),
                   col("name", "TEXT"), col("icon", "TEXT")}};
    // Without a key nothing stops duplicates: filling the table twice doubles its rows unless it
    // is cleared first.
    t << TableDef{QStringLiteral("asset_type"), {col("name", "TEXT"), col("type", "TEXT")}};
    // An INSERT has to name userid, name, icon, money, type and stype, which are NOT NULL without
    // a default. Left out, incount becomes 1 and lastpaytime -1.
    t << TableDef{QStringLiteral("user_asset"),
                  {col("id", "INTEGER", "NOT NULL PRIMARY KEY"), col("userid", "TEXT", "NOT NULL"),
                   col("name", "TEXT", "NOT NULL"), col("icon", "TEXT", "NOT NULL"), col("color", "TEXT"),
                   col("money", "NUMBER", "NOT NULL"), col("incount", "INTEGER", "DEFAULT 1"),
                   col("type", "INTEGER", "NOT NULL"), col("stype", "INTEGER", "NOT NULL"),
                   col("credit", "TEXT"), col("createtime", "INTEGER"), col("status", "INTEGER", "DEFAULT 0"),
                   col("extra", "TEXT", "DEFAULT NULL"), col("loan", "TEXT", "DEFAULT NULL"),
                   col("sort", "INTEGER", "DEFAULT 0"), col("lastpaytime", "INTEGER", "DEFAULT -1"),
                   col("currency", "TEXT", "DEFAULT NULL"), col("remark", "TEXT", "DEFAULT NULL")}};
    // The empty-text default is written with single quotes: SQLite may be
    // built to reject double-quoted string literals.
    t << TableDef{QStringLiteral("bank"),
                  {col("name", "TEXT"), col("icon", "TEXT"), col("c", "TEXT"),
                   col("name2", "TEXT", "DEFAULT NULL"), col("name3", "TEXT", "DEFAULT NULL"),
                   col("type2", "TEXT", "DEFAULT ''")}};
    t << TableDef{QStringLiteral("user_card"),
                  {col("id", "INTEGER", "PRIMARY KEY"), col("userid", "TEXT"),
                   col("type", "INTEGER", "DEFAULT 0"), col("cardno", "TEXT"), col("bank", "TEXT"),
                   col("owner", "TEXT"), col("remark", "TEXT"), col("createtime", "INTEGER"),
                   col("sort", "INTEGER", "DEFAULT 0")}};
    t << TableDef{QStringLiteral("user_book2"),
                  {col("bookid", "INTEGER", "PRIMARY KEY"), col("userid", "TEXT"), col("name", "TEXT"),
                   col("cover", "TEXT"), col("createtime", "INTEGER", "DEFAULT 0"),
                   col("status", "INTEGER", "DEFAULT 0"), col("sort", "INTEGER", "DEFAULT 0"),
                   col("type", "INTEGER", "DEFAULT 0"), col("visible", "INTEGER", "DEFAULT 1"),
                   col("membercount", "INTEGER", "DEFAULT 1"), col("typename", "TEXT"),
                   col("memberid", "TEXT"), col("config", "TEXT")}};
    // The names go into the SQL unquoted. SQLite still takes the keyword "desc" as a column name,
    // but a fully reserved word such as "order" would make the CREATE statement fail.
    t << TableDef{QStringLiteral("book_type"),
                  {col("type", "INTEGER", "PRIMARY KEY"), col("name", "TEXT"), col("desc", "TEXT"),
                   col("icon", "TEXT", "DEFAULT NULL")}};
    // A TEXT primary key is not the row id, so SQLite keeps a separate unique index for it.
    // Without NOT NULL it also admits NULL keys, which do not count as duplicates of each other.
    t << TableDef{QStringLiteral("key_value"), {col("key", "TEXT", "PRIMARY KEY"), col("value", "TEXT")}};
    t << TableDef{QStringLiteral("user_budget"),
                  {col("budgetid", "INTEGER", "PRIMARY KEY"), col("userid", "TEXT", "NOT NULL"),
                   col("bookid", "INTEGER", "NOT NULL"), col("type", "INTEGER", "NOT NULL"),
                   col("typeinfo", "TEXT", "NOT NULL"), col("flag", "INTEGER", "NOT NULL"),
                   col("cateid", "INTEGER"), col("money", "NUMBER", "NOT NULL"),
                   col("createtime", "INTEGER", "DEFAULT 0"), col("sort", "INTEGER", "DEFAULT 0")}};
    // InstallmentDao sorts by totalcount-count, and both may be NULL; the difference is then NULL,
    // which SQLite places first in ascending order.
    t << TableDef{QStringLiteral("user_installment"),
                  {col("id", "INTEGER", "PRIMARY KEY"), col("name", "TEXT"), col("userid", "TEXT"),
                   col("assetid", "INTEGER"), col("type", "INTEGER"), col("starttime", "INTEGER"),
                   col("updatetime", "INTEGER"), col("createtime", "INTEGER"), col("totalcount", "INTEGER"),
                   col("count", "INTEGER"), col("totalmoney", "NUMBER", "NOT NULL"),
                   col("totalfee", "NUMBER", "NOT NULL"), col("money", "NUMBER", "NOT NULL"),
                   col("fee", "NUMBER", "NOT NULL"), col("status", "INTEGER"), col("packid", "INTEGER"),
                   col("incount", "INTEGER"), col("data", "TEXT", "NOT NULL")}};
    t << TableDef{QStringLiteral("user_repeattask"),
                  {col("id", "INTEGER", "PRIMARY KEY"), col("userid", "TEXT"), col("updatetime", "INTEGER"),
                   col("createtime", "INTEGER"), col("type", "INTEGER"), col("count", "INTEGER"),
                   col("status", "INTEGER"), col("packid", "INTEGER"), col("data", "TEXT", "NOT NULL")}};
    // Only pkey is unique. The same id may stand in several rows, for instance once for each
    // bookid, so a look-up by id alone can return more than one.
    t << TableDef{QStringLiteral("book_member"),
                  {col("pkey", "TEXT", "PRIMARY KEY"), col("id", "TEXT"), col("name", "TEXT"),
                   col("avatar", "TEXT"), col("bookid", "INTEGER")}};
    t << TableDef{QStringLiteral("currency3"),
                  {col("symbol", "TEXT", "NOT NULL PRIMARY KEY"), col("name", "TEXT"), col("sign", "TEXT"),
                   col("iscommon", "INTEGER", "NOT NULL DEFAULT 0"), col("type", "INTEGER", "NOT NULL"),
                   col("baseprice", "REAL", "NOT NULL"), col("pricetime", "INTEGER", "NOT NULL"),
                   col("logo", "TEXT")}};
    // The type "int" is not the exact word INTEGER, so logid is an ordinary column with its own
    // unique index and not the row id. SQLite assigns it no number: an INSERT without a logid
    // fails on NOT NULL.
    t << TableDef{QStringLiteral("user_log"),
                  {col("logid", "int", "NOT NULL PRIMARY KEY"), col("userid", "TEXT"),
                   col("time", "INTEGER", "NOT NULL"), col("tag", "TEXT", "DEFAULT NULL"),
                   col("message", "TEXT")}};
    t << TableDef{QStringLiteral("common_question"),
                  {col("title", "TEXT", "NOT NULL"), col("answer", "TEXT"), col("steps", "TEXT"),
                   col("keywords", "TEXT"), col("url", "TEXT")}};
    t << TableDef{QStringLiteral("asset_snapshot"),
                  {col("dataid", "TEXT", "NOT NULL PRIMARY KEY"), col("time", "INTEGER", "NOT NULL"),
                   col("assetid", "INTEGER", "NOT NULL"), col("userid", "TEXT", "NOT NULL"),
                   col("value", "NUMBER", "NOT NULL"), col("curr", "TEXT", "DEFAULT NULL")}};
    // The presence of a row is all the table records; the key keeps an id from being entered
    // twice.
    t << TableDef{QStringLiteral("grace_period_disable"), {col("id", "INTEGER", "NOT NULL PRIMARY KEY")}};
    return t;
}

} // namespace

// The local static is built at the first call, once even when several threads arrive together, and
// never changes afterwards. References to the list and the pointers table() returns therefore stay
// valid until the process ends.
const QList<TableDef>& DbSchema::tables()
{
    static const QList<TableDef> all = buildTables();
    return all;
}

// Compares case-sensitively, unlike SQLite with its table names: "User_Bill" finds nothing here
// although SQL would accept it.
const TableDef* DbSchema::table(const QString& name)
{
    for (const TableDef& t : tables()) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

// Joins name, type and any constraints with spaces, and the columns with commas: asset_type gives
// "CREATE TABLE IF NOT EXISTS asset_type (name TEXT, type TEXT)". Both texts go into one arg()
// call, which does not search the inserted text for further place markers.
QString DbSchema::createSql(const TableDef& table)
{
    QStringList defs;
    for (const ColumnDef& c : table.columns) {
        QString def = c.name + QLatin1Char(' ') + c.type;
        if (!c.constraints.isEmpty())
            def += QLatin1Char(' ') + c.constraints;
        defs << def;
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(table.name, defs.join(QStringLiteral(", ")));
}

QString DbSchema::createSql(const QString& tableName)
{
    const TableDef* t = table(tableName);
    return t ? createSql(*t) : QString();
}

// The default is inserted as it stands: "-1" gives "DEFAULT -1", while an empty text value has to
// be passed as two single quotes. An empty QString is not a missing default and would leave
// DEFAULT without a value. SQLite has no IF NOT EXISTS for columns, so running the statement on a
// table that already has the column fails.
QString DbSchema::buildAppendColumn(const QString& table, const QString& column, const QString& type,
                                    const std::optional<QString>& defaultValue)
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3 DEFAULT %4;")
        .arg(table, column, type, defaultValue.value_or(QStringLiteral("NULL")));
}

// The table user_bill must exist before these run. IF NOT EXISTS compares the name alone, so
// changing the columns of an index under its old name does nothing to a file that has it; give it
// a new name and add a DROP for the old one. The DROP stands last, so that the replacement on
// status is in place before the old index goes.
QStringList DbSchema::indexSqls()
{
    // Month lists filter a book (or, for the local book, a user) by a time
    // range and sort by time. The push reads the rows waiting by status in
    // the bill order (time, pack id, then the row id that ends every index),
    // so the index hands a batch out in order instead of every waiting row
    // being sorted for each batch; it also serves every other look-up by
    // status, which the status-only index of older builds did. The records
    // of one reimbursement pack are read by user and pack, newest first; without
    // their own index that walks every bill of the user. An account's bills
    // (its own, and transfers out of and into it) are read through one index
    // per column, joined by SQLite's OR optimisation.
    return {
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_user_bill_book_time ON user_bill (bookid, time)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_user_bill_user_time ON user_bill (userid, time)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS idx_user_bill_status_time ON user_bill (status, time, packid)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS idx_user_bill_user_pack_time ON user_bill (userid, packid, time)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_user_bill_asset_time ON user_bill (assetid, time)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_user_bill_from_time ON user_bill (fromid, time)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_user_bill_target_time ON user_bill (targetid, time)"),
        QStringLiteral("DROP INDEX IF EXISTS idx_user_bill_status"),
    };
}

} // namespace zv
