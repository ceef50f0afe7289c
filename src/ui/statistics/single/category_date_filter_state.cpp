#include "ui/statistics/single/category_date_filter_state.h"

#include "core/clock.h"
#include "core/date_utils.h"
#include "i18n/s.h"

namespace zv {

QList<CategoryDateFilterState::Preset> CategoryDateFilterState::presets()
{
    return {Preset::ThisMonth, Preset::LastMonth, Preset::ThisYear,
            Preset::LastYear,  Preset::TwoYears,  Preset::All};
}

QString CategoryDateFilterState::presetLabel(Preset preset)
{
    const int year = Clock::instance().now().date().year();
    switch (preset) {
    case Preset::ThisMonth:
        return S::date_filter_this_month();
    case Preset::LastMonth:
        return S::date_filter_last_month();
    case Preset::ThisYear:
        return S::date_filter_this_year();
    case Preset::LastYear:
        return S::date_filter_last_year();
    case Preset::TwoYears:
        return QString::number(year - 1) + QStringLiteral("-") + QString::number(year);
    case Preset::All:
        return S::all();
    }
    return QString();
}

DateFilter CategoryDateFilterState::presetFilter(Preset preset)
{
    const int year = Clock::instance().now().date().year();
    switch (preset) {
    case Preset::ThisMonth:
        return DateFilter::newMonthFilter();
    case Preset::LastMonth:
        return DateFilter::newLastMonthFilter();
    case Preset::ThisYear:
        return DateFilter::newYearFilter(year);
    case Preset::LastYear:
        return DateFilter::newYearFilter(year - 1);
    case Preset::TwoYears:
        return DateFilter::newMonthFilter().convertThis2Year();
    case Preset::All:
        return DateFilter();
    }
    return DateFilter();
}

bool CategoryDateFilterState::matches(Preset preset, const DateFilter& period)
{
    switch (preset) {
    case Preset::ThisMonth:
        return period.isThisMonth();
    case Preset::LastMonth:
        return period.isLastMonth();
    case Preset::ThisYear:
        return period.isThisYear();
    case Preset::LastYear:
        return period.isLastYear();
    case Preset::TwoYears:
        return period.isThis2Year();
    case Preset::All:
        return period.isAll();
    }
    return false;
}

bool CategoryDateFilterState::isPresetSelected(Preset preset, const DateFilter& watched) const
{
    return !m_custom && matches(preset, watched);
}

DateFilter CategoryDateFilterState::choosePreset(Preset preset)
{
    m_custom.reset();
    return presetFilter(preset);
}

QString CategoryDateFilterState::startLabel() const
{
    return hasStart() ? format2Date(*m_custom->start) : S::common_start_date();
}

QString CategoryDateFilterState::endLabel() const
{
    return hasEnd() ? format2Date(*m_custom->end) : S::common_end_date();
}

std::optional<DateFilter> CategoryDateFilterState::confirmed() const
{
    if (!m_custom)
        return std::nullopt;
    DateFilter period;
    period.start = m_custom->start;
    period.end = m_custom->end;
    return period;
}

QDateTime CategoryDateFilterState::startPickerDate(const DateFilter& watched)
{
    return watched.start.value_or(Clock::instance().now());
}

QDateTime CategoryDateFilterState::endPickerDate(const DateFilter& watched)
{
    return watched.end.value_or(Clock::instance().now());
}

void CategoryDateFilterState::ensureCustom()
{
    if (!m_custom) {
        m_custom = DateFilter::newMonthFilter();
        m_custom->start.reset();
        m_custom->end.reset();
    }
    // A range: the year and month no longer count.
    m_custom->year = -1;
    m_custom->month = -1;
}

void CategoryDateFilterState::pickStart(const QDateTime& date)
{
    ensureCustom();
    m_custom->start = date;
}

void CategoryDateFilterState::pickEnd(const QDateTime& date)
{
    ensureCustom();
    m_custom->end = date;
}

} // namespace zv
