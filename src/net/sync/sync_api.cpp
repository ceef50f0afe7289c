#include "net/sync/sync_api.h"

#include "net/common_request.h"
#include "net/sync/sync_result_pull_parser.h"

#include <QJsonDocument>

namespace zv {

QCoro::Task<APIResult> SyncApi::pull(QString userId, qint64 bookId, std::optional<QJsonObject> lastTimes,
                                     qint64 offset, std::optional<QString> pageSign) const
{
    CommonRequest request;
    request.path(QStringLiteral("syncv2"), QStringLiteral("pull"))
        .userId(userId)
        .bookId(bookId)
        .param(QStringLiteral("lasttimes"),
               lastTimes ? QString::fromUtf8(QJsonDocument(*lastTimes).toJson(QJsonDocument::Compact))
                         : QStringLiteral("null"))
        .param(QStringLiteral("pageoffset"), offset)
        .param(QStringLiteral("pagesign"), pageSign);
    request.parser = std::make_shared<SyncResultPullParser>();
    // A page of hundreds of bills: read beside the window, which writes the
    // page before it meanwhile.
    request.decodeAside();
    co_return co_await request.post();
}

} // namespace zv
