/*
 * Binds the AmountSwitchChip base to the fee switch and fee text of the editor entry, reading both
 * straight from the entry and keeping no copy.
 */
#include "ui/bill/submit/fee_chip_widget.h"

#include "i18n/s.h"
#include "model/bill.h"
#include "ui/bill/submit/bill_editor_state.h"

namespace zv {

FeeChipWidget::FeeChipWidget(BillEditorState& entry, const QMargins& margin, std::function<void()> onClick,
                             QWidget* parent)
    : AmountSwitchChip(entry, Setup{S::fee(), S::transfee_panel_close_tips(), Bill::kSpend}, margin,
                       std::move(onClick), parent)
{
    setObjectName(QStringLiteral("fee_chip"));
    // The base is told which entry signals announce a change of what readCheck() and readValue()
    // return.
    watch(&BillEditorState::feeCheckChanged, &BillEditorState::feeValueChanged);
}

bool FeeChipWidget::visibleForType(int billType)
{
    return billType == Bill::kTransfer || billType == Bill::kCreditRepay;
}

bool FeeChipWidget::readCheck() const
{
    return entry().feeCheck();
}

QString FeeChipWidget::readValue() const
{
    return entry().feeValue();
}

void FeeChipWidget::onTap()
{
    // Inverts the entry's current state, so a switch changed elsewhere is still flipped correctly.
    entry().setFeeCheck(!entry().feeCheck());
    runClickCallback();
}

} // namespace zv
