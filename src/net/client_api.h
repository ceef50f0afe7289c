#pragma once

#include "net/api_result.h"

#include <QCoroTask>
#include <QString>

namespace zv {

/// Calls of the server's "client" controller: the client configuration and
/// text logs. Neither has a parser: on code 200 the result's `json` holds
/// the reply's data object. Stateless; never throws, a local failure gives
/// code -1.
class ClientAPI final
{
public:
    ClientAPI() = delete;

    /// Posts to "client/init": "uid", "v" the version of the client
    /// configuration held on the device (-1 for none), and "newinstall" 1
    /// only for a new install. The reply carries "configs", "userinfo" and
    /// "userconfigs".
    static QCoro::Task<APIResult> init(QString userId, qint64 configVersion, bool newInstall);

    /// Posts a log text to "client/log": "did" the log id, "v" the text (left
    /// out when empty) and "uid" the signed-in user (left out when nobody is
    /// signed in). Not silent: a server message on success is shown as a
    /// toast. The reply's "enable" (1 when absent) says whether error reports
    /// are still wanted.
    static QCoro::Task<APIResult> uploadLog(QString logId, QString text);
};

} // namespace zv
