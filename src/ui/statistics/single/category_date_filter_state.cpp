/*
 * Keeps the drop-down's custom range as one optional value and works out labels, selection and
 * periods from it and the watched period passed in. The first pick creates the range through
 * ensureCustom, confirmed() copies it out and leaves it in place, and choosePreset drops it. As
 * long as it exists no preset counts as selected, even when the watched period matches one.
 */
#include "ui/statistics/single/category_date_filter_state.h"

#include "core/clock.h"
#include "core/date_utils.h"
#include "i18n/s.h"

namespace zv {

QString CategoryDateFilterState::presetLabel(Preset preset)
{
    if (preset != Preset::TwoYears)
        return DatePreset::label(preset);
    const int year = Clock::instance().now().date().year();
    return QString::number(year - 1) + QStringLiteral("-") + QString::number(year);
}

bool CategoryDateFilterState::isPresetSelected(Preset preset, const DateFilter& watched) const
{
    return !m_custom && DatePreset::matches(preset, watched);
}

DateFilter CategoryDateFilterState::choosePreset(Preset preset)
{
    m_custom.reset();
    return DatePreset::filter(preset);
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
    // A range with only one end picked is still returned, with the other end left empty.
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
    // Only the first pick starts from the month filter. Its bounds are emptied so that picking
    // just an end leaves the start open.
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
