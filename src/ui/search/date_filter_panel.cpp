/*
 * Shows the period choices held in the working state and turns taps on them into changes of that
 * state. After each change the content is rebuilt, because labels and flags are copied into the
 * chips when they are built. A preset goes to the owner's callback at once, while a picked date
 * stays in the working state until the confirm chip is tapped.
 */
#include "ui/search/date_filter_panel.h"

#include "i18n/s.h"
#include "ui/kit/picker/cupertino_date_picker.h"
#include "ui/search/date_period_choices.h"
#include "ui/search/filter_date_period_button.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kSide = 16;

// Must give the same name as the prefix set in buildContent followed by the number, such as
// date_preset_2 for the kind of value 2; otherwise presetChip finds nothing.
QString presetName(DateFilterState::Preset preset)
{
    return QStringLiteral("date_preset_") + QString::number(int(preset));
}

} // namespace

DateFilterPanel::DateFilterPanel(std::function<void(const DateFilter&)> callback,
                                 const std::optional<DateFilter>& filter, QWidget* parent)
    : BaseFilterPanel(parent), m_callback(std::move(callback)), m_state(filter)
{
    setObjectName(QStringLiteral("date_filter_panel"));
    // buildContent reads m_state, which the initializer list has filled by now. The base
    // constructor could not make this call, since buildContent is still pure virtual there.
    rebuild();
}

QWidget* DateFilterPanel::buildContent()
{
    DatePeriodChoices choices;
    choices.presetLabel = &DatePreset::label;
    choices.isPresetSelected = [this](DatePreset::Kind preset) { return m_state.isPresetSelected(preset); };
    choices.onPreset = [this](DatePreset::Kind preset) { onPreset(preset); };
    // These labels and flags are snapshots of the state, so a later pick shows only after the next
    // rebuild.
    choices.startLabel = m_state.startLabel();
    choices.endLabel = m_state.endLabel();
    choices.hasStart = m_state.shownStart().has_value();
    choices.hasEnd = m_state.shownEnd().has_value();
    choices.canConfirm = m_state.canConfirm();
    choices.onStart = [this] { pickStart(); };
    choices.onEnd = [this] { pickEnd(); };
    choices.onConfirm = [this] { callback(); };
    choices.margins = QMargins(kSide, 12, kSide, 16);
    choices.separator = QStringLiteral(" ~ ");
    choices.presetNamePrefix = QStringLiteral("date_preset_");
    choices.startName = QStringLiteral("date_custom_start");
    choices.endName = QStringLiteral("date_custom_end");
    choices.confirmName = QStringLiteral("date_custom_confirm");
    return buildDatePeriodChoices(choices);
}

FilterDatePeriodButton* DateFilterPanel::presetChip(DateFilterState::Preset preset) const
{
    return content() ? content()->findChild<FilterDatePeriodButton*>(presetName(preset)) : nullptr;
}

FilterDatePeriodButton* DateFilterPanel::startChip() const
{
    return content() ? content()->findChild<FilterDatePeriodButton*>(QStringLiteral("date_custom_start"))
                     : nullptr;
}

FilterDatePeriodButton* DateFilterPanel::endChip() const
{
    return content() ? content()->findChild<FilterDatePeriodButton*>(QStringLiteral("date_custom_end"))
                     : nullptr;
}

FilterDatePeriodButton* DateFilterPanel::confirmChip() const
{
    return content() ? content()->findChild<FilterDatePeriodButton*>(QStringLiteral("date_custom_confirm"))
                     : nullptr;
}

void DateFilterPanel::onPreset(DateFilterState::Preset preset)
{
    // The tapped chip is part of the content being replaced; rebuild defers its deletion, so this
    // handler can still finish. The chips already show the new choice when the owner is called.
    const DateFilter chosen = m_state.choosePreset(preset);
    rebuild();
    if (m_callback)
        m_callback(chosen);
}

void DateFilterPanel::callback()
{
    const std::optional<DateFilter> chosen = m_state.confirmed();
    if (chosen && m_callback)
        m_callback(*chosen);
}

void DateFilterPanel::pickStart()
{
    // The dialog's answer may come after the panel is gone, so the callback holds a guarded
    // pointer and drops the date in that case.
    QPointer<DateFilterPanel> self(this);
    showCupertinoDatePicker(this, m_state.startPickerDate(), [self](const QDateTime& date) {
        if (!self)
            return;
        self->m_state.pickStart(date);
        self->rebuild();
    });
}

void DateFilterPanel::pickEnd()
{
    QPointer<DateFilterPanel> self(this);
    showCupertinoDatePicker(this, m_state.endPickerDate(), [self](const QDateTime& date) {
        if (!self)
            return;
        self->m_state.pickEnd(date);
        self->rebuild();
    });
}

} // namespace zv
