/*
 * Lets the user choose a period by preset or by a start and an end date, and writes the choice to
 * a shared PeriodHolder. Picked dates first collect in m_state as a draft; only a preset or a
 * confirmed range reaches the holder, both through callback(). The content is a snapshot of draft
 * and holder, so a change to either is followed by rebuild(). The holder may be null, in which
 * case a default DateFilter stands in for its period.
 */
#include "ui/statistics/single/category_date_filter_panel.h"

#include "i18n/s.h"
#include "ui/kit/picker/cupertino_date_picker.h"
#include "ui/kit/picker/period_holder.h"
#include "ui/search/date_period_choices.h"
#include "ui/search/filter_date_period_button.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kPadding = 12;

QString presetName(CategoryDateFilterState::Preset preset)
{
    // Must give the same names as presetNamePrefix in buildContent(), or presetChip() finds
    // nothing. The preset with the value 2 is named "category_date_preset_2".
    return QStringLiteral("category_date_preset_") + QString::number(int(preset));
}

} // namespace

CategoryDateFilterPanel::CategoryDateFilterPanel(PeriodHolder* period, std::function<void()> onClose,
                                                 QWidget* parent)
    : BaseFilterPanel(parent), m_period(period), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("CategoryDateFilterPanel"));
    // The panel as context object ends the connection with the panel, so a holder that lives
    // longer does not call into it.
    if (m_period)
        connect(m_period, &PeriodHolder::changed, this, [this] { rebuild(); });
    rebuild();
}

QWidget* CategoryDateFilterPanel::buildContent()
{
    const DateFilter watched = m_period ? m_period->period() : DateFilter();
    DatePeriodChoices choices;
    choices.presetLabel = &CategoryDateFilterState::presetLabel;
    // The period is captured by value, so the chips compare against the one seen at build time; a
    // later change shows through the rebuild that PeriodHolder::changed triggers.
    choices.isPresetSelected = [this, watched](CategoryDateFilterState::Preset preset) {
        return m_state.isPresetSelected(preset, watched);
    };
    choices.onPreset = [this](CategoryDateFilterState::Preset preset) { choosePreset(preset); };
    // Labels and flags are copied out of the draft here, which is why picking a date has to
    // rebuild before the chip shows it or the confirm button reacts.
    choices.startLabel = m_state.startLabel();
    choices.endLabel = m_state.endLabel();
    choices.hasStart = m_state.hasStart();
    choices.hasEnd = m_state.hasEnd();
    choices.canConfirm = m_state.canConfirm();
    choices.onStart = [this] { pickStart(); };
    choices.onEnd = [this] { pickEnd(); };
    choices.onConfirm = [this] { confirm(); };
    choices.margins = QMargins(kPadding, kPadding, kPadding, kPadding);
    choices.customSpacing = 12;
    choices.separator = QStringLiteral("-");
    choices.presetNamePrefix = QStringLiteral("category_date_preset_");
    choices.startName = QStringLiteral("category_date_start");
    choices.endName = QStringLiteral("category_date_end");
    choices.confirmName = QStringLiteral("category_date_confirm");
    return buildDatePeriodChoices(choices);
}

FilterDatePeriodButton* CategoryDateFilterPanel::presetChip(CategoryDateFilterState::Preset preset) const
{
    // Searched in the current content on each call, since a rebuild may replace the chips; callers
    // should not keep the pointer across one.
    return content() ? content()->findChild<FilterDatePeriodButton*>(presetName(preset)) : nullptr;
}

FilterDatePeriodButton* CategoryDateFilterPanel::startChip() const
{
    return content() ? content()->findChild<FilterDatePeriodButton*>(QStringLiteral("category_date_start"))
                     : nullptr;
}

FilterDatePeriodButton* CategoryDateFilterPanel::endChip() const
{
    return content() ? content()->findChild<FilterDatePeriodButton*>(QStringLiteral("category_date_end"))
                     : nullptr;
}

QAbstractButton* CategoryDateFilterPanel::confirmButton() const
{
    return content() ? content()->findChild<FilterDatePeriodButton*>(QStringLiteral("category_date_confirm"))
                     : nullptr;
}

void CategoryDateFilterPanel::choosePreset(CategoryDateFilterState::Preset preset)
{
    // A preset needs no confirmation: it updates the draft and is applied at once.
    const DateFilter chosen = m_state.choosePreset(preset);
    callback(chosen);
}

void CategoryDateFilterPanel::pickStart()
{
    // The picker may answer after the panel is gone; the guarded pointer then drops the date.
    QPointer<CategoryDateFilterPanel> self(this);
    const DateFilter watched = m_period ? m_period->period() : DateFilter();
    // The picker's opening date comes from the holder's period, not from the draft.
    showCupertinoDatePicker(this, CategoryDateFilterState::startPickerDate(watched),
                            [self](const QDateTime& date) {
                                if (self)
                                    self->onStartPicked(date);
                            });
}

void CategoryDateFilterPanel::pickEnd()
{
    QPointer<CategoryDateFilterPanel> self(this);
    const DateFilter watched = m_period ? m_period->period() : DateFilter();
    showCupertinoDatePicker(this, CategoryDateFilterState::endPickerDate(watched),
                            [self](const QDateTime& date) {
                                if (self)
                                    self->onEndPicked(date);
                            });
}

void CategoryDateFilterPanel::onStartPicked(const QDateTime& date)
{
    // Changes the draft only. The holder keeps its period until confirm().
    m_state.pickStart(date);
    rebuild();
}

void CategoryDateFilterPanel::onEndPicked(const QDateTime& date)
{
    m_state.pickEnd(date);
    rebuild();
}

void CategoryDateFilterPanel::confirm()
{
    // An unconfirmable draft gives nullopt, and the panel then stays open with the holder
    // unchanged.
    if (const std::optional<DateFilter> chosen = m_state.confirmed())
        callback(*chosen);
}

void CategoryDateFilterPanel::callback(const DateFilter& period)
{
    // Needed even though the holder's signal rebuilds too: without a holder nothing else would
    // show the new state.
    rebuild();
    if (m_period)
        m_period->setPeriod(period);
    // Comes last because closing may destroy the panel; no member may be touched after this call.
    if (m_onClose)
        m_onClose();
}

} // namespace zv
