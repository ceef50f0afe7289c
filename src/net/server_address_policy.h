#pragma once

#include <QString>

class QUrl;

namespace zv {

/// Which addresses may carry the application's own server traffic.
///
/// Addresses that arrive from outside (the remote configuration document and
/// its backup ring) are taken only when they are https hosts inside the
/// deployment's product domains ("product_domains", comma-separated,
/// sub-domains included). The login token, the user id and password digests
/// travel only over https. Plain http to this machine's loopback address is
/// allowed for both only when the deployment enables "allow_loopback_http"
/// (the test deployments do; a shipped build does not).
class ServerAddressPolicy final
{
public:
    ServerAddressPolicy() = delete;

    /// Whether an address from the remote configuration may be used.
    static bool isAllowedRemoteHost(const QUrl& url);
    /// Whether the signed-in identity and password digests may go to the address.
    static bool isSecureChannel(const QUrl& url);
    /// Whether the deployment allows plain http to the loopback address.
    static bool loopbackHttpAllowed();
    static bool isLoopback(const QUrl& url);
    /// The scheme, host and port of an address, for logs: its path, query
    /// and user part may carry secrets.
    static QString forLog(const QString& address);
};

} // namespace zv
