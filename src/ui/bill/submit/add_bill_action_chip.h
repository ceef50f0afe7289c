#pragma once

#include "ui/bill/submit/abs_bill_chip.h"

#include <functional>

namespace zv {

/// A chip that runs an action when tapped (the account and book chips).
class AddBillActionChip : public AbsBillChip
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddBillActionChip)

public:
    AddBillActionChip(Params params, std::function<void()> onTap, QWidget* parent = nullptr);
};

} // namespace zv
