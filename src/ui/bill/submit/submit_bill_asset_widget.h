#pragma once

#include "ui/bill/submit/add_bill_action_chip.h"

namespace zv {

class BillEditorState;

/// The account chip: the editor's account for the current bill type
/// ("Select Account" for none), with its currency code when several
/// currencies are on. Hidden on transfers and repayments, whose page has its
/// own account rows. The owner leaves it out when accounts are not shown.
class SubmitBillAssetWidget final : public AddBillActionChip
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitBillAssetWidget)

public:
    SubmitBillAssetWidget(BillEditorState& entry, const QMargins& margin, std::function<void()> onTap,
                          QWidget* parent = nullptr);

private:
    void rebuild();

    BillEditorState& m_entry;
};

} // namespace zv
