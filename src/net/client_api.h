#pragma once

#include "net/api_result.h"

#include <QCoroTask>
#include <QString>

namespace zv {

/// Calls of the server's "client" controller.
class ClientAPI final
{
public:
    ClientAPI() = delete;

    /// Posts a log text to "client/log": "did" the log id, "v" the text (left
    /// out when empty) and "uid" the signed-in user (left out when nobody is
    /// signed in). Not silent: a server message on success is shown as a
    /// toast. Never throws; a local failure gives code -1.
    static QCoro::Task<APIResult> uploadLog(QString logId, QString text);
};

} // namespace zv
