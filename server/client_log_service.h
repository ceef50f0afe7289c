#pragma once

#include "server/request_router.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace zv::server {

/// The "client/log" action: the error reports the app sends while the
/// service's crash switch is on. A report names its log ("did") and carries
/// its text ("v"); it is filed under the caller (the token's user, or
/// nobody when signed out) and kept in the store, the newest
/// `kKeptPerCaller` per caller. A report without "did" or "v" is refused
/// (code 1001), as is one whose text is longer than `kMaxTextChars`.
class ClientLogService final
{
public:
    static constexpr int kKeptPerCaller = 100;
    static constexpr qsizetype kMaxTextChars = 256 * 1024;

    explicit ClientLogService(RequestRouter& server);
    Q_DISABLE_COPY_MOVE(ClientLogService)

    /// The texts kept for the caller, oldest first.
    QStringList reports(const QString& userId) const;

private:
    ServerReply handle(const ServerRequest& r);

    ServerStore* m_store = nullptr;
    QHash<QString, QStringList> m_keys; // caller -> report keys, oldest first
    QHash<QString, QString> m_texts;    // caller "|" key -> text
    qint64 m_next = 0;
};

} // namespace zv::server
