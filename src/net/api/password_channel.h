#pragma once

#include "net/api/required_record.h"
#include "net/api_result.h"
#include "net/common_request.h"

#include <QCoroTask>

#include <QString>

class QUrl;

namespace zv {

/// Whether a call that carries a password digest may go to a server
/// address. The digest of a short password is easily reversed, so it only
/// travels encrypted: https, or plain http to this machine's loopback
/// address where the deployment allows it (`ServerAddressPolicy`).
class PasswordChannel final
{
public:
    static bool isSecure(const QUrl& baseUrl);
    /// Whether the client that the next call will use points at a secure address.
    static bool currentIsSecure();
    /// The refusal of such a call on an insecure address: the common network
    /// error toast and a local failure (code -1); nothing is sent.
    static APIResult refuse();
    /// Posts a request that carries a password digest (default time-out),
    /// or refuses it without sending when the address is not secure. With
    /// `requiredWhat` set, a successful reply whose parser gave nothing fails
    /// as `RequiredRecord` says.
    static QCoro::Task<APIResult> post(CommonRequest request, QString requiredWhat = QString(),
                                       RequiredRecord::Presence present = {});
};

} // namespace zv
