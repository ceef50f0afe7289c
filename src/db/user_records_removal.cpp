/*
 * Deletes a user's local rows in two passes within one transaction: first whatever hangs on the
 * user's books, then whatever carries the user's id. An error in either pass ends the work and is
 * returned.
 */
#include "db/user_records_removal.h"

#include "db/table_access.h"

#include <QSqlQuery>

namespace zv {

DbResult<void> UserRecordsRemoval::removeAll(const QString& userId)
{
    if (userId.isEmpty())
        return {};
    const QVariant user = TableAccess::userArg(userId);
    return TableAccess::inTransaction([&user](const QSqlDatabase& db) -> DbResult<void> {
        QSqlQuery q(db);
        // The books first (those the user owns and those joined): their rows
        // name what else goes.
        const QString books =
            QStringLiteral("SELECT bookid FROM user_book2 WHERE (userid=? OR memberid=?) AND bookid!=-1");
        // user_book2 must come last, because the four deletes before it find their books through
        // it. Book -1 is left out of that subquery since different users' rows share it. Each
        // statement has exactly two marks, both bound to the user.
        for (const QString& sql : {QStringLiteral("DELETE FROM user_bill WHERE bookid IN (%1)").arg(books),
                                   QStringLiteral("DELETE FROM category WHERE bookid IN (%1)").arg(books),
                                   QStringLiteral("DELETE FROM book_member WHERE bookid IN (%1)").arg(books),
                                   QStringLiteral("DELETE FROM user_budget WHERE bookid IN (%1)").arg(books),
                                   QStringLiteral("DELETE FROM user_book2 WHERE userid=? OR memberid=?")}) {
            if (const DbResult<void> done = TableAccess::exec(q, sql, {user, user}); !done)
                return done;
        }
        // Catches the rows the book pass did not reach, such as the user's own in book -1.
        for (const char* table : {"user_bill", "category", "user_asset", "user_card", "user_budget",
                                  "user_installment", "user_repeattask", "user_log", "asset_snapshot"}) {
            const QString sql = QStringLiteral("DELETE FROM %1 WHERE userid=?").arg(QLatin1String(table));
            if (const DbResult<void> done = TableAccess::exec(q, sql, {user}); !done)
                return done;
        }
        return {};
    });
}

} // namespace zv
