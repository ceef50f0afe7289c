/*
 * Hands every caller the same period through a static weak pointer, making a new one once the last
 * owner has let go.
 */
#include "ui/statistics/single/category_date_state.h"

#include "core/clock.h"
#include "ui/kit/picker/period_holder.h"

namespace zv {

namespace {

std::weak_ptr<PeriodHolder>& shared()
{
    // Weak, as a shared pointer here would keep the period alive for good.
    static std::weak_ptr<PeriodHolder> holder;
    return holder;
}

} // namespace

std::shared_ptr<PeriodHolder> CategoryDateState::acquire()
{
    if (std::shared_ptr<PeriodHolder> held = shared().lock())
        return held;
    auto made =
        std::make_shared<PeriodHolder>(DateFilter::newYearFilter(Clock::instance().now().date().year()));
    shared() = made;
    return made;
}

bool CategoryDateState::isHeld()
{
    return !shared().expired();
}

} // namespace zv
