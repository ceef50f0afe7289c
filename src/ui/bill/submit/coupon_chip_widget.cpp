/*
 * Binds the AmountSwitchChip base to the coupon switch and coupon text of the editor entry. The
 * constructor names the two entry signals to watch, and readCheck() and readValue() read straight
 * from the entry, so the chip keeps no copy of either. A tap may open the explanation sheet, then
 * flips the switch and runs the click callback.
 */
#include "ui/bill/submit/coupon_chip_widget.h"

#include "core/kv.h"
#include "i18n/s.h"
#include "model/bill.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/index_tips_list_sheet.h"

namespace zv {

CouponChipWidget::CouponChipWidget(BillEditorState& entry, const QMargins& margin, std::function<void()> onClick,
                                   QWidget* parent)
    : AmountSwitchChip(entry, Setup{S::coupon(), S::coupon_panel_close_tips(), Bill::kIncome}, margin,
                       std::move(onClick), parent)
{
    setObjectName(QStringLiteral("coupon_chip"));
    watch(&BillEditorState::couponCheckChanged, &BillEditorState::couponValueChanged);
}

bool CouponChipWidget::visibleForType(int billType)
{
    return billType != Bill::kIncome;
}

bool CouponChipWidget::readCheck() const
{
    return entry().couponCheck();
}

QString CouponChipWidget::readValue() const
{
    return entry().couponValue();
}

void CouponChipWidget::showCouponTips(QWidget* context)
{
    openSheet(context, [](QWidget*) -> QWidget* {
        BaseTipsListSheet::Params params;
        params.title = S::coupon();
        params.confirmText = S::common_i_see();
        params.onConfirm = [](QWidget* sheet) { closeSheet(sheet); };
        return new IndexTipsListSheet(params, {S::coupon_tips_rules(), S::coupon_eg_1(), S::coupon_eg_2()});
    });
}

void CouponChipWidget::onTap()
{
    const QString key = QString::fromLatin1(kTipsShownKey);
    if (!KV::getUserBool(key)) {
        // Saved before the sheet opens, so the next tap skips the explanation however this one was
        // closed.
        KV::saveUserBool(key, true);
        showCouponTips(this);
    }
    // The switch flips before the callback runs, so the callback reads the new state.
    entry().setCouponCheck(!entry().couponCheck());
    runClickCallback();
}

} // namespace zv
