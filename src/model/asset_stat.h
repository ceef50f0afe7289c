#pragma once

#include "model/asset.h"
#include "model/currency.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace zv {

/// The asset statistic behind the asset list: the assets as last listed and
/// the prices they were listed with.
class AssetStat final
{
public:
    /// Takes the assets as listed (grouped by type, in the order given) and
    /// marks `lastInGroup` on the last asset of each run of one type and on
    /// the last asset of the list; the flag is cleared on the others.
    void setAssetList(QList<Asset> assets, std::optional<QMap<QString, Currency>> prices = std::nullopt);

    /// The assets of the last setAssetList, in their listed order.
    const QList<Asset>& assetList() const { return m_assets; }
    /// Currency symbol to currency, as passed to the last setAssetList.
    const std::optional<QMap<QString, Currency>>& priceMap() const { return m_prices; }

    /// For every credit card sharing another card's limit (`shareid` 1 or
    /// more): sets its `sharedOwner` to the card of that id in the list (none
    /// when absent) and its `sharedBalance`, and the owner's, to the group's
    /// sum: the owner's and every sharing card's balance minus its counting
    /// installment plans, rounded to cents after each addition.
    static void processSharedLimit(QList<Asset>& assets);

private:
    QList<Asset> m_assets;
    std::optional<QMap<QString, Currency>> m_prices;
};

} // namespace zv
