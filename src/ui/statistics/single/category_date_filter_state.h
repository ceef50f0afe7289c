#pragma once

#include "model/filter/date_filter.h"
#include "model/filter/date_preset.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace zv {

/// The choices of a single-item page's date drop-down: six preset periods,
/// selected by the page's period as long as no custom range is being
/// edited, and a custom start and end taken as picked (a start after the
/// end is kept; a lone start or end is an open-ended period). The custom
/// range survives a Confirm; choosing a preset clears it.
class CategoryDateFilterState final
{
public:
    using Preset = DatePreset::Kind;

    /// The chip's text; last and this year as their numbers ("2025-2026").
    static QString presetLabel(Preset preset);

    /// Selected: nothing custom and the watched period is the preset's.
    bool isPresetSelected(Preset preset, const DateFilter& watched) const;
    /// Clears the custom range and answers the preset's period.
    DateFilter choosePreset(Preset preset);

    const std::optional<DateFilter>& customFilter() const { return m_custom; }
    QString startLabel() const;
    QString endLabel() const;
    bool hasStart() const { return m_custom && m_custom->start; }
    bool hasEnd() const { return m_custom && m_custom->end; }
    /// Confirm shows while a custom range is being edited.
    bool canConfirm() const { return m_custom.has_value(); }
    /// A new period of the custom start and end; none without a custom range.
    std::optional<DateFilter> confirmed() const;

    /// Where the pickers open: the watched period's start (end), else now.
    static QDateTime startPickerDate(const DateFilter& watched);
    static QDateTime endPickerDate(const DateFilter& watched);
    void pickStart(const QDateTime& date);
    void pickEnd(const QDateTime& date);

private:
    void ensureCustom();

    std::optional<DateFilter> m_custom;
};

} // namespace zv
