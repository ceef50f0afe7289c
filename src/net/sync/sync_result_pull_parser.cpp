#include "net/sync/sync_result_pull_parser.h"

namespace zv {

QVariant SyncResultPullParser::parseFromJson(const QJsonValue& payload) const
{
    if (!payload.isObject())
        return QVariant();
    ReadResult<SyncResultPull> page = SyncResultPull::fromJson(payload.toObject());
    SyncResultPullRead read;
    if (page.ok())
        read.page = std::move(page).optional();
    else
        read.error = page.error();
    return QVariant::fromValue(read);
}

} // namespace zv
