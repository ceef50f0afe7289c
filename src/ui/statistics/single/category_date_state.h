#pragma once

#include <memory>

namespace zv {

class PeriodHolder;

/// The period shared by every open single-item statistics page, its month
/// slider and its date drop-down: the pages hold it while they live; when
/// the last one is gone it is dropped, and the next page starts again on
/// the whole current year.
class CategoryDateState final
{
public:
    CategoryDateState() = delete;

    /// The shared period, made anew on the current year when no page holds it.
    static std::shared_ptr<PeriodHolder> acquire();
    /// Whether some page holds the period now.
    static bool isHeld();
};

} // namespace zv
