/*
 * Shows the statistics page's date row and carries picks into the shared page state. A pick goes
 * through `change`, which sets the filter and asks for a refresh; the state's signals lead back to
 * `rebuild`, which replaces the row with one made from the current state. The row is therefore
 * never updated in place.
 */
#include "ui/statistics/stat_date_filter_pick_widget.h"

#include "core/clock.h"
#include "ui/kit/kit_styles.h"
#include "ui/statistics/date_filter_pick_widget.h"
#include "ui/statistics/stat_page_state.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zv {

StatDateFilterPickWidget::StatDateFilterPickWidget(StatPageState& state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("stat_date_filter_bar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    connect(&m_state, &StatPageState::dateFilterChanged, this, &StatDateFilterPickWidget::rebuild);
    connect(&m_state, &StatPageState::selectionChanged, this, &StatDateFilterPickWidget::rebuild);
    rebuild();
}

bool StatDateFilterPickWidget::change(int year, int month)
{
    const qint64 now = Clock::instance().nowMs();
    // A negative last time means no change was made yet, so the first one passes. A refused change
    // does not restart the guard time.
    if (m_lastChangeTime >= 0 && now - m_lastChangeTime < kGuardMs)
        return false;
    m_lastChangeTime = now;
    // The filter is set before the refresh is requested, so whoever reacts to the refresh finds
    // the new period.
    m_state.setDateFilter(DateFilter::create(year, month));
    m_state.bumpRefresh();
    return true;
}

void StatDateFilterPickWidget::step(bool previous)
{
    if (m_row)
        m_row->step(previous);
}

void StatDateFilterPickWidget::rebuild()
{
    if (m_row) {
        // The row may be the one whose callback runs now.
        layout()->removeWidget(m_row);
        m_row->hide();
        m_row->deleteLater();
    }
    m_row = new DateFilterPickWidget(
        m_state.dateFilter(), &m_state.bookFilter(),
        [this](const DateFilter& date) { change(date.year, date.isYearFilter() ? -1 : date.month); }, true,
        std::nullopt, {}, this);
    layout()->addWidget(m_row);
}

void StatDateFilterPickWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ThemeHelper::currentTheme().scheme.surface);
    paintDivider(painter, rect());
}

} // namespace zv
