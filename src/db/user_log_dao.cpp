/*
 * Appends entries to the user log and reads them back newest first. Inserting builds its own SQL
 * from the entry's row map, and a hook installed once turns region switches into such entries.
 */
#include "db/user_log_dao.h"

#include "core/core_hooks.h"
#include "db/db_log.h"

#include <QSqlQuery>

namespace zv {

DbResult<QList<UserLog>> UserLogDao::listRecent(const QString& userId, const std::optional<QString>& tag,
                                                int limit) const
{
    QStringList wheres{QStringLiteral("userid")};
    QVariantList args{userArg(userId)};
    // An empty tag counts as no tag, so the entries are not narrowed.
    if (tag && !tag->isEmpty()) {
        wheres << QStringLiteral("tag");
        args << *tag;
    }
    ListOptions options;
    options.orderCols = {OrderByCol{QStringLiteral("time"), false}};
    options.limit = limit;
    return listAll(wheres, args, options);
}

DbResult<void> UserLogDao::insert(const UserLog& log) const
{
    const QVariantMap row = toDbRow(log);
    // Column names become part of the SQL text and cannot be bound, so they are checked before the
    // statement is built.
    const DbResult<void> cols = checkColumns(row.keys());
    if (!cols)
        return cols;
    QStringList names;
    QStringList marks;
    // QVariantMap returns keys and values in the same key order, so each mark lines up with its
    // value in `row.values()`.
    for (const QString& c : row.keys()) {
        names << quoted(c);
        marks << QStringLiteral("?");
    }
    const DbResult<QSqlDatabase> db = connection();
    if (!db)
        return DbError{db.error()};
    QSqlQuery q(db.value());
    return exec(q,
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(getTableName(), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                row.values());
}

void UserLogDao::installLocationLog()
{
    CoreHooks::locationSwitched = [](const QString& oldMark, const QString& newMark) {
        // An empty new mark is passed on as no value; the old mark goes through unchanged.
        const std::optional<QString> mark =
            newMark.isEmpty() ? std::nullopt : std::optional<QString>(newMark);
        const DbResult<void> written = UserLogDao().insert(UserLog::newSwitchLocation(oldMark, mark));
        if (!written)
            qCWarning(lcDb).noquote() << "user log of the region switch not written:" << written.error();
    };
}

} // namespace zv
