#pragma once

#include "ui/bill/submit/amount_switch_chip.h"

namespace zv {

/// The coupon chip: shown for every bill type but income; a tap switches
/// the keypad between the amount and the coupon. The first tap of each user
/// also explains coupons in a sheet ("coupon_tips_show"), without waiting
/// for it: the chip turns on at the same tap.
class CouponChipWidget final : public AmountSwitchChip
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CouponChipWidget)

public:
    static constexpr const char* kTipsShownKey = "coupon_tips_show";

    CouponChipWidget(BillEditorState& entry, const QMargins& margin, std::function<void()> onClick,
                     QWidget* parent = nullptr);

    static bool visibleForType(int billType);
    /// Opens the coupon explanation over the window of `context`.
    static void showCouponTips(QWidget* context);

protected:
    bool visibleFor(int billType) const override { return visibleForType(billType); }
    bool readCheck() const override;
    QString readValue() const override;
    void onTap() override;
};

} // namespace zv
