#include "db/bill_derived_schema.h"

#include "db/bill_stat_dao.h"
#include "db/db_log.h"
#include "db/db_provider.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zv {

const char* const BillDerivedSchema::kMetaTable = "bill_derived_meta";
const char* const BillDerivedSchema::kMonthTable = "bill_stat_month";
const char* const BillDerivedSchema::kDayTable = "bill_stat_day";
const char* const BillDerivedSchema::kDirtyTable = "bill_stat_dirty";
const char* const BillDerivedSchema::kDependencyTable = "bill_stat_dep";
const char* const BillDerivedSchema::kAccountTable = "bill_stat_account";
const char* const BillDerivedSchema::kFtsTable = "bill_remark_fts";
const char* const BillDerivedSchema::kFormatKey = "format";
const char* const BillDerivedSchema::kCurrencyKey = "stat_currency";
const char* const BillDerivedSchema::kZoneKey = "stat_zone";
const char* const BillDerivedSchema::kStatFillKey = "stat_fill";
const char* const BillDerivedSchema::kFtsFillKey = "fts_fill";
const char* const BillDerivedSchema::kDone = "done";
const char* const BillDerivedSchema::kTriggersKey = "triggers";
const char* const BillDerivedSchema::kBulkKey = "bulk_write";

namespace {

const QStringList kDerivedTriggers{QStringLiteral("bill_derived_bi"), QStringLiteral("bill_derived_ai"),
                            QStringLiteral("bill_derived_ad"), QStringLiteral("bill_derived_au"),
                            QStringLiteral("bill_derived_au_text")};

/// Marks the (book, UTC day) of a bill row ("new" or "old") as changed. The
/// values are made integers, never NULL: a key that cannot be stored would
/// fail the bill's own write (under INSERT OR REPLACE a NOT NULL conflict aborts).
QString markDay(const char* row)
{
    return QStringLiteral("INSERT OR IGNORE INTO bill_stat_dirty (bookid, day) VALUES "
                          "(CAST(coalesce(%1.bookid, -1) AS INTEGER), CAST(coalesce(%1.time, 0) AS INTEGER) / 86400);")
        .arg(QLatin1String(row));
}

/// Marks the days of the bills that read the row as a sub-bill.
QString markOwners(const char* row)
{
    return QStringLiteral("INSERT OR IGNORE INTO bill_stat_dirty (bookid, day) "
                          "SELECT bookid, ptime / 86400 FROM bill_stat_dep WHERE sub_id = %1.id;")
        .arg(QLatin1String(row));
}

/// The new row's remark into the word index, when it is long enough to hold
/// a word of three characters. Any entry of its id goes first: an INSERT OR
/// REPLACE removes the row it replaces without the delete trigger.
QString indexRemark()
{
    return QStringLiteral("DELETE FROM bill_remark_fts WHERE rowid = new.id; "
                          "INSERT INTO bill_remark_fts (rowid, remark) SELECT new.id, new.remark "
                          "WHERE length(new.remark) >= 3;");
}

QString derivedMetaValue(QSqlDatabase& db, const char* key)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT value FROM bill_derived_meta WHERE key = ?"));
    q.addBindValue(QString::fromLatin1(key));
    if (!q.exec() || !q.next())
        return QString();
    return q.value(0).toString();
}

} // namespace

QStringList BillDerivedSchema::tableNames()
{
    return {QString::fromLatin1(kFtsTable),       QString::fromLatin1(kMonthTable),
            QString::fromLatin1(kDayTable),       QString::fromLatin1(kDirtyTable),
            QString::fromLatin1(kDependencyTable), QString::fromLatin1(kAccountTable),
            QString::fromLatin1(kMetaTable)};
}

QStringList BillDerivedSchema::createSqls()
{
    QStringList sql;
    sql << QStringLiteral("CREATE TABLE IF NOT EXISTS bill_derived_meta (key TEXT PRIMARY KEY, value TEXT)");
    sql << QStringLiteral(
               "CREATE TABLE IF NOT EXISTS bill_stat_month (bookid INTEGER NOT NULL, month INTEGER NOT NULL, "
               "userid TEXT NOT NULL, cateid INTEGER NOT NULL, type INTEGER NOT NULL, bills INTEGER NOT NULL, "
               "cate_amount REAL NOT NULL DEFAULT 0, cate_count INTEGER NOT NULL DEFAULT 0, "
               "cate_newest_time INTEGER NOT NULL DEFAULT 0, cate_newest_pack INTEGER NOT NULL DEFAULT 0, "
               "cate_newest_id INTEGER NOT NULL DEFAULT 0, "
               "newest_time INTEGER NOT NULL, newest_pack INTEGER NOT NULL, newest_id INTEGER NOT NULL, "
               "oldest_time INTEGER NOT NULL, oldest_pack INTEGER NOT NULL, oldest_id INTEGER NOT NULL, "
               "oldest_name TEXT NOT NULL DEFAULT '', stats BLOB NOT NULL DEFAULT x'', "
               "PRIMARY KEY (bookid, month, userid, cateid, type)) WITHOUT ROWID");
    sql << QStringLiteral("CREATE TABLE IF NOT EXISTS bill_stat_day (bookid INTEGER NOT NULL, day INTEGER NOT NULL, "
                          "userid TEXT NOT NULL, bills INTEGER NOT NULL, newest_time INTEGER NOT NULL, "
                          "stats BLOB NOT NULL DEFAULT x'', PRIMARY KEY (bookid, day, userid)) WITHOUT ROWID");
    sql << QStringLiteral("CREATE TABLE IF NOT EXISTS bill_stat_dirty (bookid INTEGER NOT NULL, day INTEGER NOT NULL, "
                          "PRIMARY KEY (bookid, day)) WITHOUT ROWID");
    sql << QStringLiteral("CREATE TABLE IF NOT EXISTS bill_stat_dep (sub_id INTEGER NOT NULL, bookid INTEGER NOT NULL, "
                          "ptime INTEGER NOT NULL, PRIMARY KEY (sub_id, bookid, ptime)) WITHOUT ROWID");
    sql << QStringLiteral("CREATE INDEX IF NOT EXISTS idx_bill_stat_dep_book_time ON bill_stat_dep (bookid, ptime)");
    sql << accountTableSqls();
    sql << QStringLiteral(
        "CREATE VIRTUAL TABLE IF NOT EXISTS bill_remark_fts USING fts5(remark, tokenize = 'trigram')");

    sql << triggerSqls();
    return sql;
}

QStringList BillDerivedSchema::accountTableSqls()
{
    // Written by book and month, read by account and month.
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS bill_stat_account (bookid INTEGER NOT NULL, "
                           "month INTEGER NOT NULL, assetid INTEGER NOT NULL, userid TEXT NOT NULL, "
                           "currency TEXT NOT NULL, bills INTEGER NOT NULL, types TEXT NOT NULL DEFAULT '', "
                           "stats BLOB NOT NULL DEFAULT x'', PRIMARY KEY (bookid, month, assetid, userid)) "
                           "WITHOUT ROWID"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_bill_stat_account_asset_month ON bill_stat_account "
                           "(assetid, month)")};
}

QStringList BillDerivedSchema::triggerSqls()
{
    // A bulk write marks and indexes its rows itself, a statement for all of
    // them; the flag is a row only its own transaction ever sees.
    const QString unlessBulk =
        QStringLiteral("WHEN NOT EXISTS (SELECT 1 FROM bill_derived_meta WHERE key = '%1')").arg(QLatin1String(kBulkKey));
    QStringList sql;
    // A row written with INSERT OR REPLACE over an existing one: the old
    // row's day is marked before it goes, as its delete trigger does not run.
    sql << QStringLiteral("CREATE TRIGGER IF NOT EXISTS bill_derived_bi BEFORE INSERT ON user_bill %1 BEGIN "
                          "INSERT OR IGNORE INTO bill_stat_dirty (bookid, day) "
                          "SELECT CAST(coalesce(bookid, -1) AS INTEGER), CAST(coalesce(time, 0) AS INTEGER) / 86400 "
                          "FROM user_bill WHERE id = new.id; END")
               .arg(unlessBulk);
    sql << QStringLiteral("CREATE TRIGGER IF NOT EXISTS bill_derived_ai AFTER INSERT ON user_bill %1 BEGIN %2 %3 %4 END")
               .arg(unlessBulk, markDay("new"), markOwners("new"), indexRemark());
    sql << QStringLiteral("CREATE TRIGGER IF NOT EXISTS bill_derived_ad AFTER DELETE ON user_bill BEGIN %1 %2 "
                          "DELETE FROM bill_remark_fts WHERE rowid = old.id; END")
               .arg(markDay("old"), markOwners("old"));
    // Only a change the statistics read marks the days: the push's status
    // change from waiting to synchronised does not.
    sql << QStringLiteral(
               "CREATE TRIGGER IF NOT EXISTS bill_derived_au AFTER UPDATE ON user_bill WHEN "
               "old.id IS NOT new.id OR old.userid IS NOT new.userid OR old.type IS NOT new.type OR "
               "old.money IS NOT new.money OR (old.status != 0) IS NOT (new.status != 0) OR "
               "old.cateid IS NOT new.cateid OR old.time IS NOT new.time OR old.extra IS NOT new.extra OR "
               "old.packid IS NOT new.packid OR old.bookid IS NOT new.bookid OR old.images IS NOT new.images OR "
               "old.username IS NOT new.username OR old.assetid IS NOT new.assetid OR "
               "old.fromid IS NOT new.fromid OR old.targetid IS NOT new.targetid BEGIN %1 %2 %3 %4 END")
               .arg(markDay("old"), markDay("new"), markOwners("old"), markOwners("new"));
    sql << QStringLiteral("CREATE TRIGGER IF NOT EXISTS bill_derived_au_text AFTER UPDATE OF id, remark ON user_bill "
                          "WHEN old.id IS NOT new.id OR old.remark IS NOT new.remark BEGIN "
                          "DELETE FROM bill_remark_fts WHERE rowid = old.id; %1 END")
               .arg(indexRemark());
    return sql;
}

void BillDerivedSchema::ensure(QSqlDatabase& db, bool newFile)
{
    const QString format = derivedMetaValue(db, kFormatKey);
    if (format == QString::number(kFormat)) {
        if (derivedMetaValue(db, kTriggersKey) == QString::number(kTriggers))
            return;
        // The same tables with triggers of another version: the book's kept
        // rows stay. Earlier triggers missed a bill moved to another
        // account (and knew no account rows): those rows are counted from
        // scratch by the upkeep, the word index kept.
        qCDebug(lcDb).noquote() << "derived bill triggers are made again";
        for (const QString& trigger : kDerivedTriggers)
            DBProvider::executeSql(db, QStringLiteral("DROP TRIGGER IF EXISTS ") + trigger);
        for (const QString& sql : accountTableSqls() + triggerSqls())
            DBProvider::executeSql(db, sql);
        QList<std::pair<const char*, QString>> meta{{kTriggersKey, QString::number(kTriggers)}};
        if (derivedMetaValue(db, kTriggersKey).toInt() < kTriggers &&
            derivedMetaValue(db, kStatFillKey) == QLatin1String(kDone))
            meta << std::pair{kStatFillKey, QString()};
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO bill_derived_meta (key, value) VALUES (?, ?)"));
        for (const auto& [key, value] : std::as_const(meta)) {
            q.addBindValue(QString::fromLatin1(key));
            q.addBindValue(value);
            if (!q.exec())
                qCWarning(lcDb).noquote() << "cannot write the derived tables' state:" << q.lastError().text();
        }
        return;
    }
    if (!format.isEmpty()) {
        qCDebug(lcDb).noquote() << "derived bill tables of format" << format << "are made again";
        for (const QString& trigger : kDerivedTriggers)
            DBProvider::executeSql(db, QStringLiteral("DROP TRIGGER IF EXISTS ") + trigger);
        for (const QString& table : tableNames())
            DBProvider::executeSql(db, QStringLiteral("DROP TABLE IF EXISTS ") + table);
    }
    for (const QString& sql : createSqls())
        DBProvider::executeSql(db, sql);
    // A new file holds no bill: both are complete as they are, counted in
    // the base currency and zone of now. An existing file's bills are
    // indexed, marked and counted by BillDerivedUpkeep.
    const QString fill = newFile ? QString::fromLatin1(kDone) : QString();
    QList<std::pair<const char*, QString>> meta{{kFormatKey, QString::number(kFormat)},
                                                {kTriggersKey, QString::number(kTriggers)},
                                                {kStatFillKey, fill},
                                                {kFtsFillKey, fill}};
    if (newFile)
        meta << std::pair{kCurrencyKey, BillStatDao::currentCurrency()} << std::pair{kZoneKey, BillStatDao::currentZone()};
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO bill_derived_meta (key, value) VALUES (?, ?)"));
    for (const auto& [key, value] : std::as_const(meta)) {
        q.addBindValue(QString::fromLatin1(key));
        q.addBindValue(value);
        if (!q.exec())
            qCWarning(lcDb).noquote() << "cannot write the derived tables' state:" << q.lastError().text();
    }
}

} // namespace zv
