#pragma once

#include "model/read_result.h"

#include <QJsonObject>
#include <QList>
#include <optional>

namespace zv {

/// The server's answer for the bills of one push round. Every list may be
/// missing; a missing `has_failed` counts as false.
class SyncDataSet final
{
public:
    std::optional<QList<qint64>> update_ids; // updated on the server: now synchronised
    std::optional<QList<qint64>> new_ids;    // stored as new: now synchronised
    std::optional<QList<qint64>> del_ids;    // deleted on the server: remove locally
    std::optional<QList<qint64>> conf_ids;   // id taken by another bill: give a fresh id
    std::optional<bool> has_failed;          // some bills could not be stored

    bool hasFailed() const { return has_failed.value_or(false); }

    /// Each id key must hold a list of integer ids or null; "has_failed" a boolean or null.
    static ReadResult<SyncDataSet> fromJson(const QJsonObject& json);
};

} // namespace zv
