/*
 * Shows a picker for the page's period and writes a pick back to the shared state, whose signal
 * then replaces the picker.
 */
#include "ui/statistics/stat_title_widget2.h"

#include "ui/kit/picker/date_picker_title_widget.h"
#include "ui/statistics/stat_page_state.h"

#include <QHBoxLayout>

namespace zv {

StatTitleWidget2::StatTitleWidget2(StatPageState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("stat_title_switch"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    connect(&m_state, &StatPageState::dateFilterChanged, this, &StatTitleWidget2::rebuild);
    rebuild();
}

void StatTitleWidget2::change(int year, int month)
{
    m_state.setDateFilter(DateFilter::create(year, month));
    m_state.bumpRefresh();
}

void StatTitleWidget2::rebuild()
{
    if (m_picker) {
        layout()->removeWidget(m_picker);
        m_picker->hide();
        // The old picker may still be running the callback that led here through change() and
        // dateFilterChanged, so its deletion waits for the event loop.
        m_picker->deleteLater();
    }
    m_picker = new DatePickerTitleWidget(
        m_state.dateFilter(),
        [this](const DateFilter& date) { change(date.year, date.isYearFilter() ? -1 : date.month); }, this);
    layout()->addWidget(m_picker);
}

} // namespace zv
