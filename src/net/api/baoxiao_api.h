#pragma once

#include "net/api_result.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace zv {

/// Server calls of the "baoxiao" controller: reimbursement. Stateless.
class BaoxiaoAPI final
{
public:
    /// `baoxiao/baoxiao`: "v" the parts (bill id to {"money"} or {"curr"}),
    /// "did" the receiving account only when above 0, "bxtime" the time in
    /// whole epoch seconds. A `BaoxiaoResult`, none without data.
    QCoro::Task<APIResult> baoxiao(const QString& userId, qint64 accountId, const QDateTime& time,
                                   const QJsonObject& parts) const;
    /// `baoxiao/cancelbaoxiao`: "v" the JSON array text of the bill ids. `QList<qint64>`.
    QCoro::Task<APIResult> cancelBaoXiao(const QString& userId, const QString& billIds) const;
    /// `baoxiao/upgradev2`: an integer, 1 when the conversion is done.
    QCoro::Task<APIResult> upgradeV2(const QString& userId) const;
};

} // namespace zv
