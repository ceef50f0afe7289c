/*
 * Fixes its height once, at construction: an inset of 34 gives 34, one of 10 gives 24.
 */
#include "ui/kit/display/safe_area_empty.h"

namespace zv {

SafeAreaEmpty::SafeAreaEmpty(int systemBottomInset, QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(bottomGap(systemBottomInset));
}

} // namespace zv
