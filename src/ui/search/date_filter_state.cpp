/*
 * Keeps the optional period a panel works on and derives from it what the chips show and where the
 * pickers open. Presets replace the period whole; picks turn it into a custom range one side at a
 * time. The last-and-this-year period may carry dates too, so the custom queries and the picks
 * test for it separately.
 */
#include "ui/search/date_filter_state.h"

#include "core/clock.h"
#include "core/date_time_extension.h"
#include "i18n/s.h"

namespace zv {

namespace {

QDate today()
{
    return Clock::instance().now().date();
}

} // namespace

DateFilterState::DateFilterState(const std::optional<DateFilter>& initial)
{
    if (initial) {
        // A value copy keeps even a range with one side missing.
        m_working = *initial;
    }
}

bool DateFilterState::isPresetSelected(Preset preset) const
{
    return m_working && DatePreset::matches(preset, *m_working);
}

DateFilter DateFilterState::choosePreset(Preset preset)
{
    m_working = DatePreset::filter(preset);
    return *m_working;
}

// One date is enough here, while canConfirm needs both: with only a start set, the start chip
// shows its date and the range cannot be confirmed yet.
bool DateFilterState::isCustom() const
{
    return m_working && (m_working->start || m_working->end) && !m_working->isThis2Year();
}

std::optional<QDateTime> DateFilterState::shownStart() const
{
    return isCustom() ? m_working->start : std::nullopt;
}

std::optional<QDateTime> DateFilterState::shownEnd() const
{
    return isCustom() ? m_working->end : std::nullopt;
}

QString DateFilterState::startLabel() const
{
    const std::optional<QDateTime> start = shownStart();
    return start ? DateTimeExtension::formattedDate(*start) : S::common_start_date();
}

QString DateFilterState::endLabel() const
{
    const std::optional<QDateTime> end = shownEnd();
    return end ? DateTimeExtension::formattedDate(*end) : S::common_end_date();
}

bool DateFilterState::canConfirm() const
{
    return m_working && m_working->start && m_working->end && !m_working->isThis2Year();
}

std::optional<DateFilter> DateFilterState::confirmed() const
{
    return m_working;
}

// Reads the working start itself, not shownStart, so the picker can open on a date the chip does
// not show.
QDateTime DateFilterState::startPickerDate() const
{
    if (m_working && m_working->start)
        return *m_working->start;
    return QDateTime(today(), QTime(0, 0));
}

QDateTime DateFilterState::endPickerDate() const
{
    if (m_working && m_working->end)
        return *m_working->end;
    return QDateTime(today(), QTime(0, 0));
}

QDateTime DateFilterState::dayOf(const QDateTime& date)
{
    // The day is taken after conversion to local time: 23:30 UTC on 4 May gives 5 May 00:00 in a
    // zone two hours ahead.
    return QDateTime(date.toLocalTime().date(), QTime(0, 0));
}

void DateFilterState::ensureWorking()
{
    if (!m_working)
        m_working = DateFilter::newMonthFilter();
}

void DateFilterState::pickStart(const QDateTime& date)
{
    ensureWorking();
    DateFilter& f = *m_working;
    // Taken before the fields change, so that isThis2Year judges the period as it was before the
    // pick. With 3 to 10 March set, picking 5 March gives 5 to 10 March; year and month become -1.
    const std::optional<QDateTime> end = f.isThis2Year() ? std::nullopt : f.end;
    f.year = -1;
    f.month = -1;
    f.start = dayOf(date);
    f.end = end;
}

void DateFilterState::pickEnd(const QDateTime& date)
{
    ensureWorking();
    DateFilter& f = *m_working;
    const std::optional<QDateTime> start = f.isThis2Year() ? std::nullopt : f.start;
    f.year = -1;
    f.month = -1;
    f.start = start;
    f.end = dayOf(date);
}

} // namespace zv
