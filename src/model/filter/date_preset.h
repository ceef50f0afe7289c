#pragma once

#include "model/filter/date_filter.h"

#include <QList>
#include <QString>

namespace zv {

/// The preset periods that every date filter panel offers as chips before
/// its custom range: this and last month, this and last year, last and this
/// year together, and all time. "Now" is read from Clock at every call.
class DatePreset final
{
public:
    enum class Kind
    {
        ThisMonth,
        LastMonth,
        ThisYear,
        LastYear,
        TwoYears,
        All,
    };

    DatePreset() = delete;

    /// The chips in their order.
    static QList<Kind> kinds();
    /// The chip's text; last and this year as the period's title.
    static QString label(Kind kind);
    /// A new period of the preset.
    static DateFilter filter(Kind kind);
    /// Whether the period is the preset's.
    static bool matches(Kind kind, const DateFilter& period);
};

} // namespace zv
