#pragma once

#include "ui/bill/submit/add_bill_action_chip.h"

namespace zv {

class BillEditorState;

/// The editor's flag chip: a rounded flag, in the accent colour while the
/// bill carries any flag bit and in the hint colour otherwise.
class BillFlagChip final : public AddBillActionChip
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillFlagChip)

public:
    static constexpr int kIconSize = 18;

    BillFlagChip(BillEditorState& entry, const QMargins& margin, std::function<void()> onTap,
                 QWidget* parent = nullptr);

    /// The colour the flag is drawn in now.
    QColor flagColor() const;

protected:
    int trailingWidth() const override { return 14; }
    void paintEvent(QPaintEvent* event) override;

private:
    BillEditorState& m_entry;
};

} // namespace zv
