#pragma once

#include "ui/search/base_filter_panel.h"
#include "ui/statistics/single/category_date_filter_state.h"

#include <QPointer>
#include <functional>

class QAbstractButton;

namespace zv {

class FilterDatePeriodButton;
class PeriodHolder;

/// The date drop-down of the single-item pages: six preset periods and a
/// custom start and end confirmed with its button. A choice is written to
/// the shared period and then `onClose` runs. The panel follows the shared
/// period while it lives and keeps its custom range across choices.
class CategoryDateFilterPanel final : public BaseFilterPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryDateFilterPanel)

public:
    CategoryDateFilterPanel(PeriodHolder* period, std::function<void()> onClose, QWidget* parent = nullptr);

    const CategoryDateFilterState& state() const { return m_state; }
    FilterDatePeriodButton* presetChip(CategoryDateFilterState::Preset preset) const;
    FilterDatePeriodButton* startChip() const;
    FilterDatePeriodButton* endChip() const;
    /// None while there is nothing custom to confirm.
    QAbstractButton* confirmButton() const;

    void choosePreset(CategoryDateFilterState::Preset preset);
    /// Opens the date dialog on the start or the end.
    void pickStart();
    void pickEnd();
    /// What a confirmed dialog does (tests call it directly).
    void onStartPicked(const QDateTime& date);
    void onEndPicked(const QDateTime& date);
    void confirm();

protected:
    QWidget* buildContent() override;

private:
    void callback(const DateFilter& period);

    QPointer<PeriodHolder> m_period;
    std::function<void()> m_onClose;
    CategoryDateFilterState m_state;
};

} // namespace zv
