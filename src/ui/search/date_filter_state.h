#pragma once

#include "model/filter/date_filter.h"
#include "model/filter/date_preset.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace zv {

/// The working period of a date filter panel. It starts as a copy of the
/// owner's filter and is the only thing the panel changes: the owner's
/// period changes only when the panel hands over a copy (`preset`,
/// `confirmed`). Picking a date only moves the working period.
class DateFilterState final
{
public:
    using Preset = DatePreset::Kind;

    explicit DateFilterState(const std::optional<DateFilter>& initial);

    const std::optional<DateFilter>& working() const { return m_working; }

    bool isPresetSelected(Preset preset) const;
    /// Replaces the working period by the preset's and answers a copy to hand over.
    DateFilter choosePreset(Preset preset);

    /// A start or an end date is set and the period is not last-and-this-year.
    bool isCustom() const;
    /// The dates the custom chips show: only in custom mode.
    std::optional<QDateTime> shownStart() const;
    std::optional<QDateTime> shownEnd() const;
    QString startLabel() const;
    QString endLabel() const;
    /// Both dates are set and the period is not last-and-this-year.
    bool canConfirm() const;
    /// A copy of the working period; none while there is none.
    std::optional<DateFilter> confirmed() const;

    /// Where the pickers open: the working date, else today.
    QDateTime startPickerDate() const;
    QDateTime endPickerDate() const;
    /// A picked start keeps the end, except on last-and-this-year, whose end it drops.
    void pickStart(const QDateTime& date);
    /// A picked end keeps the start, except on last-and-this-year, whose start it drops.
    void pickEnd(const QDateTime& date);

private:
    /// The picked date as local midnight: only the day counts.
    static QDateTime dayOf(const QDateTime& date);
    void ensureWorking();

    std::optional<DateFilter> m_working;
};

} // namespace zv
