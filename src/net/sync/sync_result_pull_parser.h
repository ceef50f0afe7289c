#pragma once

#include "net/parser/abs_parser.h"
#include "net/sync/sync_result_pull.h"

namespace zv {

/// Reads one pull page from the reply's data: a `SyncResultPullRead`
/// holding the page, or the reason it could not be read; none for no data.
class SyncResultPullParser final : public AbsParser
{
public:
    QVariant parseFromJson(const QJsonValue& payload) const override;
};

} // namespace zv
