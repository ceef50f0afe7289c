/*
 * Takes an older database through a rising series of version steps, running each one whose number
 * lies above the old version. The small helpers build their SQL through DbSchema and hand it to
 * DBProvider without passing a result back, so the repair of import bills is the one step that can
 * end the upgrade early. The new version is only logged.
 */
#include "db/schema_upgrade.h"

#include "core/core_hooks.h"
#include "db/bill_dao.h"
#include "db/db_log.h"
#include "db/db_provider.h"
#include "db/db_schema.h"

namespace zv {

namespace {

// Returns nothing, so upgrade cannot see a failed statement and goes on to the next.
void exec(QSqlDatabase& db, const QString& sql)
{
    DBProvider::executeSql(db, sql);
}

void create(QSqlDatabase& db, const char* table)
{
    exec(db, DbSchema::createSql(QString::fromLatin1(table)));
}

// def is SQL text, so a text default needs its own quotes; a null pointer passes no default on.
void add(QSqlDatabase& db, const char* table, const char* column, const char* type, const char* def = nullptr)
{
    exec(db, DbSchema::buildAppendColumn(
                 QString::fromLatin1(table), QString::fromLatin1(column), QString::fromLatin1(type),
                 def ? std::optional<QString>(QString::fromLatin1(def)) : std::nullopt));
}

} // namespace

// The steps must stay in rising order, because later ones extend tables that earlier ones create:
// 304 adds to user_card from step 24, and 803 adds to user_log from step 736.
DbResult<void> SchemaUpgrade::upgrade(QSqlDatabase& db, int oldVersion, int newVersion)
{
    qCDebug(lcDb).noquote() << "upgrading database old=" << oldVersion << " new=" << newVersion;
    // Creations use today's statements, so a table created here already has
    // the columns that later steps add; those additions fail, are logged and
    // skipped.
    if (oldVersion < 13) {
        create(db, "asset_type");
        create(db, "user_asset");
        create(db, "bank");
    }
    if (oldVersion < 18) {
        add(db, "user_bill", "fromact", "TEXT");
        add(db, "user_bill", "targetact", "TEXT");
    }
    if (oldVersion < 23)
        add(db, "user_asset", "loan", "TEXT");
    if (oldVersion < 24)
        create(db, "user_card");
    if (oldVersion < 26) {
        add(db, "category", "parentid", "INTEGER", "-1");
        add(db, "category", "level", "INTEGER", "1");
    }
    if (oldVersion < 38) {
        add(db, "category", "editable", "INTEGER", "1");
        add(db, "user_bill", "packid", "INTEGER", "-1");
        add(db, "user_asset", "sort", "INTEGER", "0");
    }
    if (oldVersion < 39)
        add(db, "user_asset", "lastpaytime", "INTEGER", "-1");
    if (oldVersion < 44)
        create(db, "book_type");
    if (oldVersion < 45)
        create(db, "key_value");
    if (oldVersion < 46) {
        // The table comes first here, since steps 48 and 305 add columns to it.
        create(db, "user_book2");
        add(db, "user_bill", "bookid", "INTEGER", "-1");
        add(db, "category", "bookid", "INTEGER", "-1");
    }
    if (oldVersion < 47)
        create(db, "user_budget");
    if (oldVersion < 48)
        add(db, "user_book2", "memberid", "TEXT");
    if (oldVersion < 49)
        add(db, "user_bill", "images", "TEXT");
    if (oldVersion < 50)
        create(db, "user_installment");
    if (oldVersion < 51)
        add(db, "user_bill", "platform", "INTEGER", "0");
    if (oldVersion < 54)
        create(db, "user_repeattask");
    if (oldVersion < 55)
        add(db, "user_bill", "username", "TEXT");
    // The numbers need not be contiguous: a file at version 100 skips all steps above and starts
    // with this one.
    if (oldVersion < 304)
        add(db, "user_card", "sort", "INTEGER", "0");
    if (oldVersion < 305)
        add(db, "user_book2", "config", "TEXT");
    if (oldVersion < 306)
        create(db, "book_member");
    if (oldVersion < 307)
        add(db, "user_budget", "sort", "INTEGER", "0");
    if (oldVersion < 312) {
        add(db, "user_asset", "currency", "TEXT");
        create(db, "currency3");
    }
    if (oldVersion < 313) {
        add(db, "bank", "name2", "TEXT");
        add(db, "bank", "name3", "TEXT");
    }
    if (oldVersion < 315)
        add(db, "user_bill", "bookname", "TEXT");
    if (oldVersion < 736)
        create(db, "user_log");
    if (oldVersion < 737)
        add(db, "book_type", "icon", "TEXT");
    if (oldVersion < 740)
        create(db, "common_question");
    if (oldVersion < 801)
        create(db, "asset_snapshot");
    if (oldVersion < 803)
        add(db, "user_log", "tag", "TEXT");
    if (oldVersion < 900) {
        // Comes after the user_bill additions above, so a file from version 20 has been through
        // those before its bills are repaired. It works on the connection passed in, the one being
        // opened. A file at version 900 or later skips it.
        const DbResult<int> removed = BillDao::deleteWrongDeletedImportBills(db, CoreHooks::userId());
        // Leaving here skips the steps from 903 on. What earlier steps did is not undone in this
        // method; that rests with the caller's transaction.
        if (!removed)
            return DbError{QStringLiteral("repair of import bills failed: ") + removed.error()};
        qCDebug(lcDb).noquote() << "deleteWrongDeletedImportBills count=" << removed.value();
    }
    if (oldVersion < 903)
        add(db, "user_asset", "remark", "TEXT");
    if (oldVersion < 910)
        create(db, "grace_period_disable");
    // A file at version 912 runs this step alone, and one at 913 or later runs none.
    if (oldVersion < 913)
        add(db, "bank", "type2", "TEXT", "''");
    return {};
}

} // namespace zv
