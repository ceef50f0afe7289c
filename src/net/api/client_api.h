#pragma once

#include "net/api_result.h"

#include <QCoroTask>
#include <QString>

namespace zv {

/// Server calls of the "client" controller: the client configuration and
/// text logs. Neither has a parser: on code 200 the result's `json` holds
/// the reply's data object. Stateless.
class ClientAPI final
{
public:
    /// `client/init`: "uid", "v" the configuration version held (-1 for
    /// none), and "newinstall" 1 only for a new install. The reply carries
    /// "configs", "userinfo" and "userconfigs".
    QCoro::Task<APIResult> init(const QString& userId, qint64 configVersion, bool newInstall) const;
    /// `client/log`: "did" the log id, "v" the text (only when not empty),
    /// "uid" only while someone is signed in. The reply's "enable" (1 when
    /// absent) says whether error reports are still wanted.
    QCoro::Task<APIResult> uploadLog(const QString& logId, const QString& text) const;
};

} // namespace zv
