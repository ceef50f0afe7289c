#pragma once

#include "model/ibean.h"
#include "model/read_result.h"

namespace zv {

/// A credit card whose grace-period reminder the user switched off, kept in
/// the table "grace_period_disable" (replaced as a whole from the server).
class GracePeriodDisable final : public IBean
{
public:
    qint64 id = -1; // the credit card's asset id

    GracePeriodDisable() = default;
    explicit GracePeriodDisable(qint64 id) : id(id) {}

    /// None for an empty object; "id" must be an integer.
    static ReadResult<GracePeriodDisable> fromJson(const QJsonObject& json);
    /// {"id"}; also the table row.
    QJsonObject toJson() const override;
};

} // namespace zv
