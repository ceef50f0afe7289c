/*
 * Turns a pick in a two-segment switch into a new filter for the caller. The widget's own filter
 * is never updated, so until the caller rebuilds it, another pick starts again from the filter it
 * was built with.
 */
#include "ui/kit/picker/date_picker_title_widget.h"

#include "core/clock.h"
#include "i18n/s.h"
#include "ui/kit/option/switch_button.h"

#include <QHBoxLayout>

namespace zv {

DatePickerTitleWidget::DatePickerTitleWidget(const DateFilter& dateFilter,
                                             std::function<void(const DateFilter&)> onChanged,
                                             QWidget* parent)
    : QWidget(parent), m_filter(dateFilter), m_onChanged(std::move(onChanged))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_segments = new SwitchButton(
        {S::date_month_suffix(), S::date_year_suffix()}, selectedSegment(m_filter),
        [this](int segment) {
            if (m_onChanged)
                m_onChanged(filterForSegment(m_filter, segment));
        },
        this);
    row->addWidget(m_segments);
}

int DatePickerTitleWidget::selectedSegment(const DateFilter& filter)
{
    // Year 2023 with month 0 gives 1; year 2023 with month 5 gives 0, and so does a filter whose
    // year is 0.
    return filter.year >= 1 && filter.month <= 0 ? 1 : 0;
}

DateFilter DatePickerTitleWidget::filterForSegment(const DateFilter& filter, int segment)
{
    const QDate today = Clock::instance().now().date();
    // Year 0 or less means the filter names no single year, so today's year stands in.
    const int year = filter.year >= 1 ? filter.year : today.year();
    if (segment == 1)
        return DateFilter::newYearFilter(year);
    return DateFilter::create(year, today.month());
}

} // namespace zv
