#pragma once

#include "ui/kit/option/zv_switch_widget.h"

namespace zv {

/// The switch kept out of the accessibility tree, for rows that announce
/// their own label.
class ExcludeSemanticsSwitch final : public ZVSwitchWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExcludeSemanticsSwitch)

public:
    explicit ExcludeSemanticsSwitch(bool value = false, OnChanged onChanged = {}, QWidget* parent = nullptr);
};

} // namespace zv
