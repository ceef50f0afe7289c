#pragma once

#include "model/ibean.h"
#include "model/read_result.h"
#include "model/repeat_task_data.h"

#include <QString>
#include <optional>

namespace zv {

/// A recurring bill template. The server keeps and runs the templates and
/// makes the bills; the device caches them in the recurring-task table and
/// lets the user create, edit, pause and resume them.
class RepeatTask final : public IBean
{
public:
    static constexpr int kStatusRunning = 1;
    static constexpr int kStatusSuspended = 0;
    static constexpr int kStatusFinished = -1;
    static constexpr int kStatusError = -3;

    std::optional<qint64> taskId;      // "id"
    std::optional<QString> userId;     // "userid"
    std::optional<qint64> createInSec; // "createtime"
    std::optional<qint64> updateInSec; // "updatetime"
    int type = 0;                      // bill type of the bills made: 0, 1, 2, 3 or 5
    std::optional<int> count;          // executions so far
    std::optional<int> status;         // kStatus...
    std::optional<qint64> packId;      // shared by the bills made ("packid")
    std::optional<RepeatTaskData> data;

    /// "type" must be an integer; "data" an object, its JSON text or null,
    /// read with RepeatTaskData::fromJson. A value of another kind fails.
    static ReadResult<RepeatTask> fromJson(const QJsonObject& json);
    /// The server form, "data" as a nested object or null.
    QJsonObject toJson() const override;
    /// The table row, "data" as JSON text ("null" without data).
    QVariantMap toDbJson() const override;

private:
    QJsonObject writeJson(bool asText) const;
};

} // namespace zv
