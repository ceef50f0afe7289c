/*
 * Runs the given callback on each click; an empty callback leaves the click without effect.
 */
#include "ui/bill/submit/add_bill_action_chip.h"

namespace zv {

AddBillActionChip::AddBillActionChip(Params params, std::function<void()> onTap, QWidget* parent)
    : AbsBillChip(std::move(params), parent)
{
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

} // namespace zv
