/*
 * Writes the category and flags even at their defaults, but omits an empty remark.
 */
#include "net/api/asset_diff_params.h"

namespace zv {

QJsonObject AssetDiffParams::toJson() const
{
    QJsonObject json{{QStringLiteral("cateid"), cateid}, {QStringLiteral("billflag"), billflag}};
    if (!remark.isEmpty())
        json.insert(QStringLiteral("remark"), remark);
    return json;
}

} // namespace zv
