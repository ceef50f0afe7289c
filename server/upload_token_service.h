#pragma once

#include "server/server_reply.h"
#include "server/request_router.h"

#include <QList>
#include <QString>

namespace zv::server {

class ObjectStorage;

/// The service's "common/uploadtoken": hands a signed-in caller a new
/// token of the object storage for its user, upload kind and location,
/// and counts the calls. The "uid" must be the login token's user (an
/// anonymous caller gets code 4001); "dt" must be 1, 2 or 3 and "location"
/// empty or "xp" (code 4002 otherwise).
class UploadTokenService final
{
public:
    static constexpr int kNotSignedIn = 4001;
    static constexpr int kBadField = 4002;

    struct Call
    {
        QString uid;
        QString dt;
        QString location;
        /// The token handed out; empty when the call was refused.
        QString token;
    };

    UploadTokenService(RequestRouter& server, ObjectStorage& storage);
    Q_DISABLE_COPY_MOVE(UploadTokenService)

    /// Calls the handler answered, in order (replies queued on the server
    /// for the action bypass it; the server's request log has those).
    const QList<Call>& calls() const { return m_calls; }
    int callCount() const { return static_cast<int>(m_calls.size()); }
    /// The next calls are answered after the delay.
    void setDelayMs(int ms) { m_delayMs = ms; }

private:
    ServerReply handle(const ServerRequest& request);

    ObjectStorage& m_storage;
    QList<Call> m_calls;
    int m_delayMs = 0;
};

} // namespace zv::server
