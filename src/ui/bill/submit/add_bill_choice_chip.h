#pragma once

#include "ui/bill/submit/abs_bill_chip.h"

#include <functional>

namespace zv {

/// A chip that is on or off (the reimbursement chip): the theme's secondary
/// colour while selected, the card colour otherwise. It is spoken as its
/// label followed by whether it is on. A tap reports the new value; the
/// owner decides and sets `selected` again.
class AddBillChoiceChip : public AbsBillChip
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddBillChoiceChip)

public:
    AddBillChoiceChip(Params params, bool selected, std::function<void(bool)> onSelected,
                      QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool on);

protected:
    QColor background() const override;
    QColor labelColor() const override;
    QString spokenText() const override;

private:
    bool m_selected;
};

} // namespace zv
