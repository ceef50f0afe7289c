#include "net/sync/sync_result_pull_parser.h"

namespace zv {

QVariant SyncResultPullParser::parseFromJson(const QJsonValue& payload) const
{
    if (!payload.isObject())
        return QVariant();
    ReadResult<SyncResultPull> page = SyncResultPull::fromJson(payload.toObject());
    SyncResultPullRead read;
    if (page.ok()) {
        read.page = std::move(page).optional();
        // The pull reads its pages beside the window (AbsRequest::decodeAside):
        // the bills' row values are made there too.
        if (read.page)
            read.page->withRows();
    }
    else
        read.error = page.error();
    return QVariant::fromValue(read);
}

} // namespace zv
