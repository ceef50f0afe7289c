#pragma once

#include "net/api_result.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace zv {

/// The bill pull call ("syncv2/pull").
class SyncApi final
{
public:
    /// One page. `lastTimes` none sends "null" (a forced pull). On code 200
    /// the data is a `SyncResultPullRead`.
    QCoro::Task<APIResult> pull(QString userId, qint64 bookId, std::optional<QJsonObject> lastTimes,
                                qint64 offset, std::optional<QString> pageSign) const;
};

} // namespace zv
