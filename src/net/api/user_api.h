#pragma once

#include "net/api_result.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

namespace zv {

/// Server calls of the "user" controller: the profile and the user's
/// synchronised switches. Stateless.
class UserAPI final
{
public:
    /// `user/update`: "v" the changed profile fields ("name", "avatar"). No data.
    QCoro::Task<APIResult> updateInfo(const QString& userId, const QJsonObject& fields) const;
    /// `user/updateconfig`: "v" switch name to value, as given. No data.
    QCoro::Task<APIResult> updateConfig(const QString& userId, const QJsonObject& switches) const;
};

} // namespace zv
