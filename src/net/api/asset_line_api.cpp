/*
 * Posts the calls for stored asset values, each with a fresh request and no state in between.
 * Unlike its namesake in the asset calls, `request` also sets the user id, since every action here
 * belongs to a user.
 */
#include "net/api/asset_line_api.h"

#include "model/asset_snapshot.h"
#include "net/api/json_text.h"
#include "net/common_request.h"
#include "net/parser/asset_list_parsers.h"
#include "net/parser/empty_parser.h"
#include "net/parser/int_value_parser.h"

#include <QJsonArray>

namespace zv {

namespace {

CommonRequest request(const QString& action, const QString& userId, std::shared_ptr<AbsParser> parser)
{
    CommonRequest r;
    r.path(QStringLiteral("assetline"), action);
    r.parser = std::move(parser);
    r.userId(userId);
    return r;
}

} // namespace

QCoro::Task<APIResult> AssetLineAPI::init(const QString& userId) const
{
    return request(QStringLiteral("init"), userId, std::make_shared<IntValueParser>()).post();
}

QCoro::Task<APIResult> AssetLineAPI::list(const QString& userId) const
{
    return request(QStringLiteral("list"), userId, std::make_shared<AssetLineListParser>()).post();
}

// Sends all snapshots in one request, as a JSON array in list order; an empty list still posts an
// empty array. The reply is parsed like that of `list`, so callers can treat both results alike.
QCoro::Task<APIResult> AssetLineAPI::submit(const QString& userId,
                                            const QList<AssetSnapshot>& snapshots) const
{
    QJsonArray values;
    for (const AssetSnapshot& s : snapshots)
        values.append(s.toJson());
    CommonRequest r = request(QStringLiteral("submit"), userId, std::make_shared<AssetLineListParser>());
    r.value(jsonText(values));
    return r.post();
}

QCoro::Task<APIResult> AssetLineAPI::reset(const QString& userId, const QStringList& dataIds) const
{
    CommonRequest r = request(QStringLiteral("reset"), userId, std::make_shared<EmptyParser>());
    // The data ids stay strings in the array: "12" is sent quoted, not as a number.
    r.value(jsonText(QJsonArray::fromStringList(dataIds)));
    return r.post();
}

} // namespace zv
