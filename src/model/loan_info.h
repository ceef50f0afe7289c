#pragma once

#include "model/ibean.h"
#include "model/read_result.h"

#include <QString>
#include <optional>

namespace zv {

/// The data of a debt or loan asset. Every key may be absent or null.
class LoanInfo final : public IBean
{
public:
    std::optional<qint64> accountId;  // the asset the money came from or went to
    std::optional<QString> startdate; // "2025-02-03"
    std::optional<QString> enddate;   // agreed end date, same form
    std::optional<QString> remark;
    std::optional<double> money;    // principal borrowed or lent
    std::optional<double> totalpay; // repaid so far

    /// None for an empty object; wrong kinds fail.
    static ReadResult<LoanInfo> fromJson(const QJsonObject& json);
    /// All six keys, nulls included.
    QJsonObject toJson() const override;
};

} // namespace zv
