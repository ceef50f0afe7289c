/*
 * Walks the process's open file descriptors, narrows them to TCP connections whose peer matches
 * the server or proxy, and switches TCP_NODELAY on where it is off. Each test in the loop skips a
 * descriptor that fails it, so the option is set only on sockets that passed them all.
 */
#include "net/low_delay_sockets.h"

#include <QHostAddress>
#include <QNetworkProxy>

#ifdef Q_OS_LINUX
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstdlib>
#endif

namespace zv {

int LowDelaySockets::apply(const QUrl& server, const QNetworkProxy& proxy)
{
#ifdef Q_OS_LINUX
    const bool viaProxy =
        proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::Socks5Proxy;
    const QString hostName = viaProxy ? proxy.hostName() : server.host();
    const int port =
        viaProxy ? proxy.port() : server.port(server.scheme() == QLatin1String("https") ? 443 : 80);
    if (port <= 0)
        return 0;
    // A host name may stand for several addresses: the port alone tells then.
    const QHostAddress host(hostName);

    DIR* fds = opendir("/proc/self/fd");
    if (!fds)
        return 0;
    int changed = 0;
    while (const dirent* entry = readdir(fds)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are no numbers, and the descriptor of this very listing.
        if (end == entry->d_name || *end != '\0' || fd == dirfd(fds))
            continue;
        const int s = static_cast<int>(fd);
        int type = 0;
        socklen_t length = sizeof(type);
        // getsockopt fails on a descriptor that is no socket, so files and pipes drop out here.
        if (getsockopt(s, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM)
            continue;
        sockaddr_storage peer{};
        socklen_t peerLength = sizeof(peer);
        // A listening or unconnected socket has no peer and fails here.
        if (getpeername(s, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
            continue;
        if (peer.ss_family != AF_INET && peer.ss_family != AF_INET6)
            continue;
        QHostAddress address;
        address.setAddress(reinterpret_cast<const sockaddr*>(&peer));
        const quint16 peerPort = peer.ss_family == AF_INET
                                     ? ntohs(reinterpret_cast<const sockaddr_in*>(&peer)->sin_port)
                                     : ntohs(reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_port);
        if (peerPort != port)
            continue;
        // A dual-stack socket reports an IPv4 peer as ::ffff:a.b.c.d; the conversion lets it equal
        // the plain IPv4 address.
        if (!host.isNull() && !address.isEqual(host, QHostAddress::ConvertV4MappedToIPv4))
            continue;
        int on = 0;
        length = sizeof(on);
        // Sockets that already have the option are not counted, so repeating the call on the same
        // connections returns 0.
        if (getsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, &length) == 0 && on)
            continue;
        on = 1;
        if (setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)) == 0)
            ++changed;
    }
    closedir(fds);
    return changed;
#else
    Q_UNUSED(server)
    Q_UNUSED(proxy)
    return 0;
#endif
}

} // namespace zv
