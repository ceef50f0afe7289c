/*
 * Registers one handler on the router and answers it: a request is checked, turned into a storage
 * token or an error, then recorded and sent back with the delay set at that moment.
 */
#include "server/upload_token_service.h"

#include "server/object_storage.h"

namespace zv::server {

UploadTokenService::UploadTokenService(RequestRouter& server, ObjectStorage& storage) : m_storage(storage)
{
    server.setHandler(QStringLiteral("common"), QStringLiteral("uploadtoken"),
                      [this](const ServerRequest& request) { return handle(request); });
}

ServerReply UploadTokenService::handle(const ServerRequest& request)
{
    Call call{request.field(QStringLiteral("uid")), request.field(QStringLiteral("dt")),
              request.field(QStringLiteral("location")), QString()};
    ServerReply reply;
    // The empty user id is tested by itself, since an anonymous call with an empty uid would pass
    // the comparison.
    if (request.userId.isEmpty() || call.uid != request.userId) {
        reply = ServerReply::error(kNotSignedIn, QStringLiteral("sign in first"));
    } else if (!QStringList{"1", "2", "3"}.contains(call.dt) ||
               !request.hasField(QStringLiteral("location")) ||
               !QStringList{"", "xp"}.contains(call.location)) {
        reply = ServerReply::error(kBadField, QStringLiteral("bad upload kind or location"));
    } else {
        // User 7, kind 2 and an empty location give "7/2/": the last slash stays.
        call.token =
            m_storage.issueToken(call.uid + QLatin1Char('/') + call.dt + QLatin1Char('/') + call.location);
        reply = ServerReply::ok(QJsonObject{{"v", call.token}});
    }
    m_calls.append(call);
    return reply.after(m_delayMs);
}

} // namespace zv::server
