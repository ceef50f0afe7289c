#pragma once

#include "ui/bill/submit/add_bill_choice_chip.h"

namespace zv {

class BillEditorState;

/// The reimbursement chip: offered only when, at its creation, somebody is
/// signed in with reimbursement switched on; then shown on spending and
/// reimbursable spending, selected for the latter. A change reports the new
/// value; the editor switches the bill type.
class SubmitBaoXaioWidget final : public AddBillChoiceChip
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitBaoXaioWidget)

public:
    SubmitBaoXaioWidget(BillEditorState& entry, const QMargins& margin, std::function<void(bool)> onSelected,
                        QWidget* parent = nullptr);

    bool isOffered() const { return m_offered; }

private:
    void rebuild();

    BillEditorState& m_entry;
    bool m_offered;
};

} // namespace zv
