#pragma once

#include "model/filter/date_preset.h"

#include <QMargins>
#include <QString>
#include <functional>

namespace zv {

/// What the period drop-downs (the search's and the export's, and the
/// single-item pages') show and do: the six presets, then a custom start and
/// end, with a Confirm chip while the custom range can be confirmed. Built
/// by `BaseFilterPanel::buildDatePeriodChoices`; the panels differ only in
/// these values.
struct DatePeriodChoices
{
    std::function<QString(DatePreset::Kind)> presetLabel;
    std::function<bool(DatePreset::Kind)> isPresetSelected;
    std::function<void(DatePreset::Kind)> onPreset;
    QString startLabel;
    QString endLabel;
    bool hasStart = false;
    bool hasEnd = false;
    bool canConfirm = false;
    std::function<void()> onStart;
    std::function<void()> onEnd;
    std::function<void()> onConfirm;

    QMargins margins;
    /// Between the start, the separator, the end and Confirm.
    int customSpacing = 0;
    QString separator;
    /// The chips' object names: a preset's is the prefix and its number.
    QString presetNamePrefix;
    QString startName;
    QString endName;
    QString confirmName;
};

} // namespace zv
