/*
 * Turns each preset into chip text, into a fresh period, and into a test for whether a given
 * period is that preset. A panel can walk kinds() for the order, show label() for each entry and
 * take the period from filter(). A new Kind needs an entry in kinds() and a case in each of the
 * three switches.
 */
#include "model/filter/date_preset.h"

#include "core/clock.h"
#include "i18n/s.h"

namespace zv {

QList<DatePreset::Kind> DatePreset::kinds()
{
    return {Kind::ThisMonth, Kind::LastMonth, Kind::ThisYear, Kind::LastYear, Kind::TwoYears, Kind::All};
}

QString DatePreset::label(Kind kind)
{
    switch (kind) {
    case Kind::ThisMonth:
        return S::date_filter_this_month();
    case Kind::LastMonth:
        return S::date_filter_last_month();
    case Kind::ThisYear:
        return S::date_filter_this_year();
    case Kind::LastYear:
        return S::date_filter_last_year();
    case Kind::TwoYears:
        return DateFilter().convertThis2Year().getTitle();
    case Kind::All:
        return S::all();
    }
    return QString();
}

DateFilter DatePreset::filter(Kind kind)
{
    const int year = Clock::instance().now().date().year();
    switch (kind) {
    case Kind::ThisMonth:
        return DateFilter::newMonthFilter();
    case Kind::LastMonth:
        return DateFilter::newLastMonthFilter();
    case Kind::ThisYear:
        return DateFilter::newYearFilter(year);
    case Kind::LastYear:
        return DateFilter::newYearFilter(year - 1);
    case Kind::TwoYears:
        return DateFilter().convertThis2Year();
    case Kind::All:
        return DateFilter();
    }
    // Reached only by a value outside the enumeration, which then means all time.
    return DateFilter();
}

// The answer moves with the calendar: a month filter for 5/2026 matches ThisMonth in May 2026 and
// LastMonth in June.
bool DatePreset::matches(Kind kind, const DateFilter& period)
{
    switch (kind) {
    case Kind::ThisMonth:
        return period.isThisMonth();
    case Kind::LastMonth:
        return period.isLastMonth();
    case Kind::ThisYear:
        return period.isThisYear();
    case Kind::LastYear:
        return period.isLastYear();
    case Kind::TwoYears:
        return period.isThis2Year();
    case Kind::All:
        return period.isAll();
    }
    return false;
}

} // namespace zv
