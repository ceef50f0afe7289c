#pragma once

#include "ui/asset/detail/abs_asset_detail_state.h"

namespace zv {

/// The detail state of a cash, recharge or investment account: its bills by
/// month in the account's currency, only the newest month open at first.
class CommonAssetDetailState final : public AbsAssetDetailState
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommonAssetDetailState)

public:
    explicit CommonAssetDetailState(const Asset& asset, QObject* parent = nullptr);
};

} // namespace zv
