#pragma once

#include "ui/bill/submit/amount_switch_chip.h"

namespace zv {

/// The fee chip: shown for transfers and repayments; a tap switches the
/// keypad between the amount and the fee (the editor's click callback runs
/// after the switch has flipped).
class FeeChipWidget final : public AmountSwitchChip
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FeeChipWidget)

public:
    FeeChipWidget(BillEditorState& entry, const QMargins& margin, std::function<void()> onClick,
                  QWidget* parent = nullptr);

    static bool visibleForType(int billType);

protected:
    bool visibleFor(int billType) const override { return visibleForType(billType); }
    bool readCheck() const override;
    QString readValue() const override;
    void onTap() override;
};

} // namespace zv
