#pragma once

#include "model/filter/date_filter.h"

#include <QWidget>
#include <functional>

namespace zv {

class SwitchButton;

/// The Monthly / Annual switch in a statistics title. It shows the filter it
/// is given and keeps nothing: a pick hands `onChanged` a new filter, and
/// the caller rebuilds the switch with it.
class DatePickerTitleWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DatePickerTitleWidget)

public:
    DatePickerTitleWidget(const DateFilter& dateFilter, std::function<void(const DateFilter&)> onChanged,
                          QWidget* parent = nullptr);

    /// 1 (Annual) for a year filter, 0 (Monthly) for anything else.
    static int selectedSegment(const DateFilter& filter);
    /// The filter a pick of `segment` makes of `filter`: with a year, the
    /// current month of that year or that whole year; without one (a range,
    /// all time), the current month or the current year.
    static DateFilter filterForSegment(const DateFilter& filter, int segment);

    SwitchButton* segments() const { return m_segments; }

private:
    DateFilter m_filter;
    std::function<void(const DateFilter&)> m_onChanged;
    SwitchButton* m_segments = nullptr;
};

} // namespace zv
