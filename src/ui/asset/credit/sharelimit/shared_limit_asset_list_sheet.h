#pragma once

#include "model/asset.h"
#include "ui/kit/sheet/abs_list_sheet_state.h"

namespace zv {

/// The credit cards that share one limit with a card, the card that owns
/// the limit first, each as its credit-card row with the group's balance.
/// Only the local table is read; the rows cannot be tapped.
class SharedLimitAssetListSheet final : public AbsListSheetState<Asset>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SharedLimitAssetListSheet)

public:
    /// `title` none: "Shared-Limit Credit Cards".
    SharedLimitAssetListSheet(Key key, Asset asset, std::optional<QString> title = std::nullopt);

    const Asset& asset() const { return m_asset; }

protected:
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QCoro::Task<bool> needRefresh(std::optional<Items> local) override;
    QCoro::Task<std::optional<Items>> loadFromAPI() override;
    QWidget* buildItem(const Asset& asset, int index) override;

private:
    Asset m_asset;
};

} // namespace zv
