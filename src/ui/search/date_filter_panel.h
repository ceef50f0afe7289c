#pragma once

#include "ui/search/base_filter_panel.h"
#include "ui/search/date_filter_state.h"

#include <functional>
#include <optional>

class QAbstractButton;

namespace zv {

class FilterDatePeriodButton;

/// The period panel of the bill search and the export: six preset periods,
/// which hand their period to the owner at once, and a custom range of a
/// start and an end date picked in the date wheel dialog, handed over with
/// its Confirm chip. The panel works on its own copy of the owner's period
/// (`DateFilterState`), taken once when it is made; picks change only that
/// copy, so closing the panel without a callback leaves the owner's period.
class DateFilterPanel final : public BaseFilterPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DateFilterPanel)

public:
    DateFilterPanel(std::function<void(const DateFilter&)> callback, const std::optional<DateFilter>& filter,
                    QWidget* parent = nullptr);

    const DateFilterState& state() const { return m_state; }

    /// The chip of a preset (tests tap it).
    FilterDatePeriodButton* presetChip(DateFilterState::Preset preset) const;
    FilterDatePeriodButton* startChip() const;
    FilterDatePeriodButton* endChip() const;
    /// None while the range cannot be confirmed.
    FilterDatePeriodButton* confirmChip() const;

    /// Opens the date dialog on the start or the end date.
    void pickStart();
    void pickEnd();

protected:
    QWidget* buildContent() override;

private:
    void onPreset(DateFilterState::Preset preset);
    void callback();

    std::function<void(const DateFilter&)> m_callback;
    DateFilterState m_state;
};

} // namespace zv
