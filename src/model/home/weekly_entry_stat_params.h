#pragma once

namespace zv {

/// What the weekly card shows and a reload counter: a new version with the
/// same code asks for a reload.
struct WeeklyEntryStatParams
{
    /// The card code (1, 12, 13, 2, 22, 23; -1 hides the card).
    int code = 1;
    int version = 0;

    friend bool operator==(const WeeklyEntryStatParams&, const WeeklyEntryStatParams&) = default;
};

} // namespace zv
