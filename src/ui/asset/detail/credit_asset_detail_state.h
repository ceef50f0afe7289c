#pragma once

#include "ui/asset/detail/abs_asset_detail_state.h"

namespace zv {

/// The detail state of a credit card: its bills by statement period, only
/// the newest period open at first.
class CreditAssetDetailState final : public AbsAssetDetailState
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CreditAssetDetailState)

public:
    explicit CreditAssetDetailState(const Asset& asset, QObject* parent = nullptr);
};

} // namespace zv
