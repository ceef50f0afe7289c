/*
 * Keeps a bounded window of years that two arrows move. The arithmetic lives in the Window value
 * type, whose left() and right() both go through clamp(), so a stepped window obeys the limits
 * without the widget checking again. An arrow press reaches goLeft() or goRight() and, if the
 * limits leave room, moveTo(), which stores the new window and brings the arrows and title in line
 * with it.
 */
#include "ui/kit/picker/range_year_switch_widget.h"

#include "core/clock.h"
#include "core/date_time_extension.h"
#include "ui/kit/picker/month_switch_arrow_button.h"
#include "ui/kit/plain_label.h"

#include <QHBoxLayout>

namespace zv {

namespace {

QString yearText(int year)
{
    return DateTimeExtension::formattedYear(QDate(year, 1, 1).startOfDay());
}

} // namespace

// first is settled before last, because last is counted from it. With span 4 and maxYear 2026,
// first 2024 gives {2024, 2026}: the end is cut, and the window is shorter than span + 1 years.
RangeYearSwitchWidget::Window RangeYearSwitchWidget::Window::clamp(int first, const Params& params)
{
    if (params.minYear > 0 && first < params.minYear)
        first = params.minYear;
    if (params.maxYear > 0 && first > params.maxYear)
        first = params.maxYear;
    int last = first + params.span;
    if (params.maxYear > 0 && last > params.maxYear)
        last = params.maxYear;
    return {first, last};
}

bool RangeYearSwitchWidget::Window::canGoLeft(const Params& params) const
{
    return !(params.minYear >= 1 && first <= params.minYear);
}

bool RangeYearSwitchWidget::Window::canGoRight(const Params& params) const
{
    return !(params.maxYear >= 1 && last >= params.maxYear);
}

// Moves back by span + 1 years: with span 4, {2021, 2025} becomes {2016, 2020}. With minYear 2018
// the start is raised and the result is {2018, 2022}, which overlaps the window it came from.
RangeYearSwitchWidget::Window RangeYearSwitchWidget::Window::left(const Params& params) const
{
    return clamp(first - (params.span + 1), params);
}

RangeYearSwitchWidget::Window RangeYearSwitchWidget::Window::right(const Params& params) const
{
    return clamp(last + 1, params);
}

RangeYearSwitchWidget::RangeYearSwitchWidget(const Params& params,
                                             std::function<void(const QPair<int, int>&)> onChanged,
                                             QWidget* parent)
    : QWidget(parent), m_params(params), m_onChanged(std::move(onChanged)),
      m_window(Window::clamp(Clock::instance().now().date().year() - params.span, params))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_left = new MonthSwitchArrowButton(
        true, [this] { goLeft(); }, this);
    m_right = new MonthSwitchArrowButton(
        false, [this] { goRight(); }, this);
    m_title = new PlainLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    QFont f = m_title->font();
    f.setBold(true);
    m_title->setFont(f);
    row->addWidget(m_left);
    row->addWidget(m_title);
    row->addWidget(m_right);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Needs both arrows and the title in place. Calling refresh() here and not moveTo() is what
    // keeps the opening window unreported.
    refresh();
}

QString RangeYearSwitchWidget::title() const
{
    if (m_window.first < m_window.last)
        return yearText(m_window.first) + QLatin1Char('-') + yearText(m_window.last);
    return yearText(m_window.first);
}

void RangeYearSwitchWidget::goLeft()
{
    if (m_window.canGoLeft(m_params))
        moveTo(m_window.left(m_params));
}

void RangeYearSwitchWidget::goRight()
{
    if (m_window.canGoRight(m_params))
        moveTo(m_window.right(m_params));
}

void RangeYearSwitchWidget::moveTo(const Window& window)
{
    // The window and the display change before the callback runs, so a callback that reads
    // window() or title() sees the new values.
    m_window = window;
    refresh();
    if (m_onChanged)
        m_onChanged({m_window.first, m_window.last});
}

void RangeYearSwitchWidget::refresh()
{
    m_left->setEnabled(m_window.canGoLeft(m_params));
    m_right->setEnabled(m_window.canGoRight(m_params));
    m_title->setText(title());
}

} // namespace zv
