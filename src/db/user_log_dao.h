#pragma once

#include "db/base_dao.h"
#include "model/user_log.h"

namespace zv {

/// The local user log in "user_log": an audit trail that is only ever added
/// to. Entries are written with a plain INSERT, so an entry can never be
/// overwritten; the replacing writes of the base are not offered.
class UserLogDao final : public BaseDao<UserLog>
{
public:
    UserLogDao() : BaseDao(QStringLiteral("user_log")) {}

    /// Adds the entry; fails, and changes nothing, when an entry with its id
    /// is already stored.
    DbResult<void> insert(const UserLog& log) const;

    /// The user's newest entries ("" for those written while nobody was
    /// signed in), only those of `tag` when one is given, newest first, at
    /// most `limit`.
    DbResult<QList<UserLog>> listRecent(const QString& userId, const std::optional<QString>& tag,
                                        int limit = kRecentLimit) const;
    static constexpr int kRecentLimit = 400;

    DbResult<bool> insertOrReplace(const UserLog&) const = delete;
    DbResult<bool> update(const UserLog&) const = delete;
    DbResult<void> saveAll(const QList<UserLog>&, bool = false) const = delete;

    /// Points CoreHooks::locationSwitched at the user log: every switch of
    /// the server region adds a "SwitchLocation" entry ("old=<mark>;new=<mark>",
    /// "Empty" for the mainland as the new region). A failing write is logged
    /// and does not undo the switch.
    static void installLocationLog();
};

} // namespace zv
