#include "model/asset_stat.h"

#include "core/decimal.h"

#include <QHash>
#include <memory>

namespace zv {

void AssetStat::setAssetList(QList<Asset> assets, std::optional<QMap<QString, Currency>> prices)
{
    for (qsizetype i = 0; i < assets.size(); ++i) {
        const bool last = i + 1 == assets.size();
        assets[i].lastInGroup = last || assets[i + 1].type != assets[i].type;
    }
    m_assets = std::move(assets);
    m_prices = std::move(prices);
}

void AssetStat::processSharedLimit(QList<Asset>& assets)
{
    // Owner id -> the group's balance, summed in list order.
    QHash<qint64, double> sums;
    QList<qint64> owners;
    for (const Asset& a : assets) {
        if (a.type == Asset::kTypeCredit && a.creditInfo && a.creditInfo->isSharedLimit() &&
            !sums.contains(*a.creditInfo->shareid)) {
            sums.insert(*a.creditInfo->shareid, 0);
            owners << *a.creditInfo->shareid;
        }
    }
    if (owners.isEmpty())
        return;
    for (const Asset& a : assets) {
        if (a.type != Asset::kTypeCredit || !a.creditInfo)
            continue;
        const qint64 group = a.creditInfo->isSharedLimit() ? *a.creditInfo->shareid : a.assetId;
        auto it = sums.find(group);
        if (it != sums.end())
            *it = Decimal::add(*it, a.money - a.getInstallMoney());
    }
    QHash<qint64, std::shared_ptr<const Asset>> ownerCards;
    for (const Asset& a : assets) {
        if (sums.contains(a.assetId))
            ownerCards.insert(a.assetId, std::make_shared<const Asset>(a));
    }
    for (Asset& a : assets) {
        if (a.type != Asset::kTypeCredit || !a.creditInfo)
            continue;
        if (a.creditInfo->isSharedLimit()) {
            const qint64 group = *a.creditInfo->shareid;
            a.creditInfo->sharedOwner = ownerCards.value(group);
            a.creditInfo->sharedBalance = sums.value(group);
        } else if (sums.contains(a.assetId)) {
            a.creditInfo->sharedBalance = sums.value(a.assetId);
        }
    }
}

} // namespace zv
