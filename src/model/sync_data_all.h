#pragma once

#include "model/read_result.h"
#include "model/sync_data_set.h"

#include <QJsonObject>
#include <optional>

namespace zv {

/// The server's answer to one round of the bill push.
class SyncDataAll final
{
public:
    std::optional<SyncDataSet> bill; // missing: a round without changes and without failure

    /// Reads the value under "bill" (an object or null) when the key is
    /// there, otherwise the object itself as the bill part.
    static ReadResult<SyncDataAll> fromJson(const QJsonObject& json);
};

} // namespace zv
