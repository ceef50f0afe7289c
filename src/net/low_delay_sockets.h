#pragma once

#include <QUrl>

class QNetworkProxy;

namespace zv {

/// Turns Nagle's algorithm off on the process's connections to a server.
///
/// An API request is small and answered at once, and a sync sends dozens of
/// them in a row. With Nagle's algorithm on, the last part of each request
/// body waits for the acknowledgement of the part before it, which the
/// server holds back for its delayed-acknowledgement time (about 40 ms on
/// Linux): longer than the whole exchange takes on a fast line. Qt's HTTP
/// stack opens and keeps its sockets in its own thread, gives no handle on
/// them and never sets the low-delay option, so the option is set on the
/// connections themselves: those of this process that are connected to the
/// server's address and port (or the proxy's, when one carries the
/// requests). A connection opened by a request counts from the next request
/// on it.
///
/// The option only changes when segments leave, never what they carry.
/// Where the process's sockets cannot be listed (anything but Linux) this
/// does nothing.
class LowDelaySockets final
{
public:
    /// Sets TCP_NODELAY on every connected TCP socket of the process whose
    /// peer is the URL's host (an address, or any host when it is a name)
    /// and port, or the proxy's when a proxy is given; the number changed.
    static int apply(const QUrl& server, const QNetworkProxy& proxy);
};

} // namespace zv
