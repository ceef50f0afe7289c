/*
 * Holds the expected columns of each table as short texts and reads the real ones from an SQLite
 * file in the same form, so that a test can compare list with list. Both sides must build the text
 * alike: name and type, then nn, pk and the default in that order, separated by single spaces. The
 * position of a column counts too. Indexes and triggers are not covered.
 */
#pragma once

#include "support/temp_database.h"

#include <QMap>
#include <QSqlQuery>
#include <QStringList>

namespace zv::test {

/// The tables of schema 913 as the file must hold them: for each table its
/// columns as "name type [nn] [pk] [=default]", in creation order.
inline QMap<QString, QStringList> expectedSchema()
{
    // A QMap is walked in the order of the table names, whatever the order of the assignments
    // below.
    QMap<QString, QStringList> s;
    // The id is pk without nn because SQLite reports the two separately: a primary key shows as
    // not null only if the column also declares NOT NULL. Types are compared as declared, so
    // NUMBER must appear literally and not as the affinity SQLite derives from it.
    s[QStringLiteral("user_bill")] = {
        "id INTEGER pk",       "userid TEXT",        "type INTEGER =0",    "remark TEXT",
        "money NUMBER nn",     "status INTEGER",     "cateid INTEGER",     "time INTEGER",
        "createtime INTEGER",  "updatetime INTEGER", "assetid INTEGER",    "fromid INTEGER",
        "targetid INTEGER",    "descinfo TEXT",      "extra TEXT",         "fromact TEXT",
        "targetact TEXT",      "packid INTEGER =-1", "bookid INTEGER =-1", "images TEXT",
        "platform INTEGER =0", "username TEXT",      "bookname TEXT"};
    s[QStringLiteral("category")] = {"id INTEGER pk",        "name TEXT",        "type INTEGER =0",
                                     "sort INTEGER =0",      "icon TEXT",        "userid TEXT",
                                     "parentid INTEGER =-1", "level INTEGER =1", "editable INTEGER =1",
                                     "bookid INTEGER =-1"};
    // Unlike user_bill, this id declares NOT NULL in addition to the primary key, so both marks
    // are expected.
    s[QStringLiteral("category_icon")] = {"id INTEGER nn pk", "groupname TEXT", "name TEXT", "icon TEXT"};
    s[QStringLiteral("asset_type")] = {"name TEXT", "type TEXT"};
    s[QStringLiteral("user_asset")] = {
        "id INTEGER nn pk", "userid TEXT nn",  "name TEXT nn",       "icon TEXT nn",
        "color TEXT",       "money NUMBER nn", "incount INTEGER =1", "type INTEGER nn",
        "stype INTEGER nn", "credit TEXT",     "createtime INTEGER", "status INTEGER =0",
        "extra TEXT",       "loan TEXT",       "sort INTEGER =0",    "lastpaytime INTEGER =-1",
        "currency TEXT",    "remark TEXT"};
    // Defaults are compared as SQL text, so a text default keeps its quotes, as in type2.
    s[QStringLiteral("bank")] = {"name TEXT",  "icon TEXT",  "c TEXT",
                                 "name2 TEXT", "name3 TEXT", "type2 TEXT =''"};
    s[QStringLiteral("user_card")] = {"id INTEGER pk", "userid TEXT",        "type INTEGER =0",
                                      "cardno TEXT",   "bank TEXT",          "owner TEXT",
                                      "remark TEXT",   "createtime INTEGER", "sort INTEGER =0"};
    s[QStringLiteral("user_book2")] = {"bookid INTEGER pk",
                                       "userid TEXT",
                                       "name TEXT",
                                       "cover TEXT",
                                       "createtime INTEGER =0",
                                       "status INTEGER =0",
                                       "sort INTEGER =0",
                                       "type INTEGER =0",
                                       "visible INTEGER =1",
                                       "membercount INTEGER =1",
                                       "typename TEXT",
                                       "memberid TEXT",
                                       "config TEXT"};
    s[QStringLiteral("book_type")] = {"type INTEGER pk", "name TEXT", "desc TEXT", "icon TEXT"};
    // A text key without nn: in SQLite such a primary key column still accepts NULL.
    s[QStringLiteral("key_value")] = {"key TEXT pk", "value TEXT"};
    s[QStringLiteral("user_budget")] = {"budgetid INTEGER pk", "userid TEXT nn",   "bookid INTEGER nn",
                                        "type INTEGER nn",     "typeinfo TEXT nn", "flag INTEGER nn",
                                        "cateid INTEGER",      "money NUMBER nn",  "createtime INTEGER =0",
                                        "sort INTEGER =0"};
    s[QStringLiteral("user_installment")] = {
        "id INTEGER pk",      "name TEXT",         "userid TEXT",          "assetid INTEGER",
        "type INTEGER",       "starttime INTEGER", "updatetime INTEGER",   "createtime INTEGER",
        "totalcount INTEGER", "count INTEGER",     "totalmoney NUMBER nn", "totalfee NUMBER nn",
        "money NUMBER nn",    "fee NUMBER nn",     "status INTEGER",       "packid INTEGER",
        "incount INTEGER",    "data TEXT nn"};
    s[QStringLiteral("user_repeattask")] = {"id INTEGER pk",      "userid TEXT",    "updatetime INTEGER",
                                            "createtime INTEGER", "type INTEGER",   "count INTEGER",
                                            "status INTEGER",     "packid INTEGER", "data TEXT nn"};
    s[QStringLiteral("book_member")] = {"pkey TEXT pk", "id TEXT", "name TEXT", "avatar TEXT",
                                        "bookid INTEGER"};
    // Shows the fixed order of the marks: nn before pk for symbol, nn before the default for
    // iscommon.
    s[QStringLiteral("currency3")] = {"symbol TEXT nn pk",      "name TEXT",       "sign TEXT",
                                      "iscommon INTEGER nn =0", "type INTEGER nn", "baseprice REAL nn",
                                      "pricetime INTEGER nn",   "logo TEXT"};
    // logid is declared INT, not INTEGER. The difference matters beyond the text: in SQLite only
    // INTEGER PRIMARY KEY makes a column an alias of the rowid.
    s[QStringLiteral("user_log")] = {"logid INT nn pk", "userid TEXT", "time INTEGER nn", "tag TEXT",
                                     "message TEXT"};
    s[QStringLiteral("common_question")] = {"title TEXT nn", "answer TEXT", "steps TEXT", "keywords TEXT",
                                            "url TEXT"};
    s[QStringLiteral("asset_snapshot")] = {"dataid TEXT nn pk", "time INTEGER nn", "assetid INTEGER nn",
                                           "userid TEXT nn",    "value NUMBER nn", "curr TEXT"};
    s[QStringLiteral("grace_period_disable")] = {"id INTEGER nn pk"};
    return s;
}

/// The columns of a table of the file in the form of expectedSchema(); a
/// default of NULL counts as no default.
inline QStringList actualColumns(const SqlFile& file, const QString& table)
{
    QStringList cols;
    QSqlQuery q(file.db());
    q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (q.next()) {
        // table_info gives the position, name, type, not-null flag, default and key position in
        // columns 0 to 5. A row with money, NUMBER and flag 1 becomes "money NUMBER nn".
        QString c = q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
        if (q.value(3).toInt() != 0)
            c += QStringLiteral(" nn");
        // SQLite gives the position within the key here, counted from 1, and 0 for columns outside
        // it. A second key column would hold 2, so the test is for not 0.
        if (q.value(5).toInt() != 0)
            c += QStringLiteral(" pk");
        // Comes as SQL text: -1 becomes " =-1". A column without a default gives a null value, one
        // declared DEFAULT NULL gives the word NULL, and both add nothing.
        const QVariant def = q.value(4);
        if (!def.isNull() && def.toString().compare(QStringLiteral("NULL"), Qt::CaseInsensitive) != 0)
            c += QStringLiteral(" =") + def.toString();
        cols << c;
    }
    return cols;
}

} // namespace zv::test
