/*
 * Reads the saved asset first, then the optional bill, and hands both over in one wrapper; an
 * unreadable bill also discards the asset already read.
 */
#include "net/parser/submit_asset_parser.h"

#include "model/asset.h"
#include "model/bill.h"
#include "net/api/submit_asset_wrapper.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSubmitAsset, "zv.net.parser")

namespace zv {

QVariant SubmitAssetParser::parseFromJson(const QJsonValue& payload) const
{
    const QJsonObject data = payload.toObject();
    const QJsonValue assetJson = data.value(QStringLiteral("asset"));
    if (!assetJson.isObject())
        return QVariant();
    auto asset = Asset::fromJson(assetJson.toObject());
    // The asset is dereferenced below, so a result without a value has to stop here.
    if (!asset.hasValue()) {
        qCDebug(lcSubmitAsset) << "saved asset unreadable:" << asset.error();
        return QVariant();
    }
    SubmitAssetWrapper wrapper{std::move(*asset), std::nullopt};
    // A missing key and an explicit null both leave bindBill empty. A value such as 5 is turned
    // into a failure, so it takes the same exit as an unreadable object.
    if (data.contains(QStringLiteral("bill"))) {
        const QJsonValue billJson = data.value(QStringLiteral("bill"));
        if (!billJson.isNull()) {
            auto bill = billJson.isObject() ? Bill::fromJson(billJson.toObject())
                                            : ReadResult<Bill>::failure(QStringLiteral("not an object"));
            if (!bill.ok()) {
                qCDebug(lcSubmitAsset) << "bill of the saved asset unreadable:" << bill.error();
                return QVariant();
            }
            wrapper.bindBill = std::move(bill).optional();
        }
    }
    return QVariant::fromValue(wrapper);
}

} // namespace zv
