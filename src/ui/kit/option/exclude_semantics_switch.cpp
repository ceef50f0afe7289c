/*
 * Builds the ordinary switch, then passes itself to excludeSemantics; it adds no other behaviour.
 */
#include "ui/kit/option/exclude_semantics_switch.h"

#include "ui/kit/display/exclude_semantics.h"

namespace zv {

ExcludeSemanticsSwitch::ExcludeSemanticsSwitch(bool value, OnChanged onChanged, QWidget* parent)
    : ZVSwitchWidget(value, std::move(onChanged), parent)
{
    excludeSemantics(this);
}

} // namespace zv
