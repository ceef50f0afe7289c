/*
 * Works out the month chooser's years, height, selection and resulting filters from its opening
 * parameters. Selecting another year changes the filters and the range text, while the opening
 * year and month remain the reference for what counts as selected.
 */
#include "ui/kit/picker/month_picker_state.h"

#include "core/clock.h"
#include "i18n/s.h"
#include "model/book_config.h"
#include "net/book_manager.h"

namespace zv {

// The later initialisers read m_params, not the moved-from argument, so m_params has to stay
// declared before them.
MonthPickerState::MonthPickerState(MonthPickerParams params)
    : m_params(std::move(params)),
      m_maxYear(m_params.lastYear ? *m_params.lastYear : Clock::instance().now().date().year() + 2),
      m_selectedYear(m_params.year)
{
}

QList<int> MonthPickerState::years() const
{
    QList<int> out;
    // A last year before 1990 gives an empty list.
    for (int y = m_maxYear; y >= kMinYear; --y)
        out.append(y);
    return out;
}

int MonthPickerState::totalHeight() const
{
    // With the whole-year cell and no range entry this is 52 × 7 = 364.
    return kRowHeight * (kMonthRows + (hasFullYearCell() ? 1 : 0) + (showsRangeEntry() ? 1 : 0));
}

bool MonthPickerState::isMonthSelected(int month) const
{
    return m_selectedYear == m_params.year && month == m_params.month;
}

bool MonthPickerState::isFullYearSelected() const
{
    return m_selectedYear == m_params.year && m_params.month <= 0;
}

DateFilter MonthPickerState::monthChoice(int month) const
{
    return DateFilter::create(m_selectedYear, month);
}

DateFilter MonthPickerState::fullYearChoice() const
{
    return DateFilter::newYearFilter(m_selectedYear);
}

QString MonthPickerState::monthLabel(int month)
{
    return QString::number(month) + S::common_month();
}

QString MonthPickerState::rangeText() const
{
    const std::optional<QString> span = BookConfig::getRangDisplay(
        BookManager::instance().currentBook().config, m_selectedYear, m_params.month, true);
    if (span && !span->isEmpty())
        return *span;
    return S::book_range_title_custom();
}

} // namespace zv
