#pragma once

#include "model/filter/date_filter.h"
#include "ui/statistics/filter/stat_filter_panel_state.h"

#include <QWidget>
#include <optional>

namespace zv {

class FilterDatePeriodButton;

/// The period section of the statistics filter panel: a card headed "Date
/// Range" with the six preset chips, then the custom range (start chip,
/// " ~ ", end chip and, in the side panel with both dates, a Confirm chip).
/// Until it has drawn once the panel's period is all time; then it takes
/// `initFilter`, the page's period when the panel was made.
class StatFilterTimePanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatFilterTimePanel)

public:
    StatFilterTimePanel(StatFilterPanelState& state, std::optional<DateFilter> initFilter,
                        QWidget* parent = nullptr);

    FilterDatePeriodButton* presetChip(StatFilterPanelState::Preset preset) const;
    FilterDatePeriodButton* startChip() const { return m_start; }
    FilterDatePeriodButton* endChip() const { return m_end; }
    /// None while the custom range cannot be confirmed here.
    FilterDatePeriodButton* confirmChip() const { return m_confirm; }

    /// Opens the date dialog on the start or the end of the custom range.
    void pickStart();
    void pickEnd();

private:
    void rebuild();

    StatFilterPanelState& m_state;
    QWidget* m_body = nullptr;
    FilterDatePeriodButton* m_start = nullptr;
    FilterDatePeriodButton* m_end = nullptr;
    FilterDatePeriodButton* m_confirm = nullptr;
};

} // namespace zv
