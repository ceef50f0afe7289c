/*
 * Builds the requests for asset lists, edits and catalogues, and returns the task of posting each.
 * The local `request` presets path and parser; the methods then add the user id, the asset id or
 * JSON text as the action needs. Only `submit` goes through `RequiredRecord`, because its reply
 * has to bring the saved asset; the others post directly. No table is touched here, so applying a
 * result is up to the caller.
 */
#include "net/api/asset_api.h"

#include "model/asset.h"
#include "net/api/json_text.h"
#include "net/api/required_record.h"
#include "net/common_request.h"
#include "net/parser/asset_delete_check_parser.h"
#include "net/parser/asset_list_parsers.h"
#include "net/parser/empty_parser.h"
#include "net/parser/submit_asset_parser.h"

#include <QJsonArray>

namespace zv {

namespace {

const QString kController = QStringLiteral("asset");

CommonRequest request(const QString& action, std::shared_ptr<AbsParser> parser)
{
    CommonRequest r;
    r.path(kController, action);
    r.parser = std::move(parser);
    return r;
}

} // namespace

QCoro::Task<APIResult> AssetAPI::list(const QString& userId, int status, Failures failures) const
{
    CommonRequest r = request(QStringLiteral("list"), std::make_shared<AssetListParser>());
    r.userId(userId).param(QStringLiteral("status"), status);
    // Changes only how failures are shown: the request and its result type are the same in both
    // modes.
    if (failures == Failures::Quiet)
        r.quiet();
    return r.post();
}

QCoro::Task<APIResult> AssetAPI::listLoan(const QString& userId, int subType, int status) const
{
    CommonRequest r = request(QStringLiteral("listloan"), std::make_shared<AssetListParser>());
    r.userId(userId).type(subType).param(QStringLiteral("status"), status);
    return r.post();
}

// The asset itself travels as the request's value, while the two optional parts become separate
// parameters, so their absence leaves the asset's JSON unchanged.
QCoro::Task<APIResult> AssetAPI::submit(const QString& userId, const Asset& asset,
                                        const std::optional<QJsonObject>& extra,
                                        const std::optional<AssetDiffParams>& diffParams) const
{
    CommonRequest r = request(QStringLiteral("submit"), std::make_shared<SubmitAssetParser>());
    r.userId(userId).value(jsonText(asset.toJson()));
    // A map that is given but empty counts as none, so no "extra" parameter with an empty object
    // is sent.
    if (extra && !extra->isEmpty())
        r.param(QStringLiteral("extra"), jsonText(*extra));
    if (diffParams)
        r.param(QStringLiteral("diffparams"), jsonText(diffParams->toJson()));
    return RequiredRecord::post(std::move(r), QStringLiteral("asset"));
}

QCoro::Task<APIResult> AssetAPI::deleteAsset(const QString& userId, qint64 assetId) const
{
    CommonRequest r = request(QStringLiteral("delete"), std::make_shared<EmptyParser>());
    r.userId(userId).dataId(assetId);
    return r.post();
}

QCoro::Task<APIResult> AssetAPI::deleteCheck(const QString& userId, qint64 assetId) const
{
    CommonRequest r = request(QStringLiteral("deletecheck"), std::make_shared<AssetDeleteCheckParser>());
    r.userId(userId).dataId(assetId);
    return r.post();
}

QCoro::Task<APIResult> AssetAPI::visible(const QString& userId, qint64 assetId) const
{
    CommonRequest r = request(QStringLiteral("visible"), std::make_shared<EmptyParser>());
    r.userId(userId).dataId(assetId);
    return r.post();
}

QCoro::Task<APIResult> AssetAPI::finish(const QString& userId, qint64 assetId,
                                        const std::optional<QDate>& finishDate) const
{
    CommonRequest r = request(QStringLiteral("finish"), std::make_shared<EmptyParser>());
    r.userId(userId).dataId(assetId);
    // The presence of the value is what separates finishing from reopening. The date must be
    // valid, because `QDate` formats an invalid one as an empty text.
    if (finishDate)
        r.value(finishDate->toString(QStringLiteral("yyyy-MM-dd")));
    return r.post();
}

QCoro::Task<APIResult> AssetAPI::reorder(const QString& userId, const QList<qint64>& assetIds) const
{
    QJsonArray ids;
    // The position in the array carries the order: ids 7, 3, 5 are sent as [7,3,5]. The list is
    // neither sorted nor checked for duplicates, and an empty one gives an empty array.
    for (qint64 id : assetIds)
        ids.append(id);
    CommonRequest r = request(QStringLiteral("reorder"), std::make_shared<EmptyParser>());
    r.userId(userId).value(jsonText(ids));
    return r.post();
}

QCoro::Task<APIResult> AssetAPI::bankList() const
{
    return request(QStringLiteral("banklist"), std::make_shared<BankListParser>()).post();
}

QCoro::Task<APIResult> AssetAPI::typeList() const
{
    return request(QStringLiteral("typelist"), std::make_shared<AssetTypeWrapperListParser>()).post();
}

} // namespace zv
