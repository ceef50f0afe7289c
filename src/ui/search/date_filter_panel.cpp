#include "ui/search/date_filter_panel.h"

#include "i18n/s.h"
#include "ui/kit/display/flow_layout.h"
#include "ui/kit/picker/cupertino_date_picker.h"
#include "ui/search/filter_date_period_button.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kSide = 16;
constexpr int kChipGap = 16;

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
    rebuild();
}

QWidget* DateFilterPanel::buildContent()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(kSide, 12, kSide, 16);
    column->setSpacing(12);

    column->addWidget(groupTitle(S::bill_time(), box));
    auto* presets = new QWidget(box);
    auto* flow = new FlowLayout(presets, kChipGap, 10);
    for (DateFilterState::Preset preset : DatePreset::kinds()) {
        auto* chip =
            new FilterDatePeriodButton([this, preset] { onPreset(preset); }, DatePreset::label(preset),
                                       m_state.isPresetSelected(preset), std::nullopt, presets);
        chip->setObjectName(presetName(preset));
        flow->addWidget(chip);
    }
    column->addWidget(presets);

    column->addWidget(groupTitle(S::date_title_custom(), box));
    auto* custom = new QHBoxLayout;
    custom->setContentsMargins(0, 0, 0, 0);
    custom->setSpacing(0);
    auto* start = new FilterDatePeriodButton([this] { pickStart(); }, m_state.startLabel(),
                                             m_state.shownStart().has_value(), theme.hintColor, box);
    start->setObjectName(QStringLiteral("date_custom_start"));
    auto* end = new FilterDatePeriodButton([this] { pickEnd(); }, m_state.endLabel(),
                                           m_state.shownEnd().has_value(), theme.hintColor, box);
    end->setObjectName(QStringLiteral("date_custom_end"));
    auto* tilde = new QLabel(QStringLiteral(" ~ "), box);
    custom->addWidget(start);
    custom->addWidget(tilde);
    custom->addWidget(end);
    custom->addStretch(1);
    if (m_state.canConfirm()) {
        auto* confirm =
            new FilterDatePeriodButton([this] { callback(); }, S::common_confirm(), true, std::nullopt, box);
        confirm->setObjectName(QStringLiteral("date_custom_confirm"));
        custom->addWidget(confirm);
    }
    column->addLayout(custom);
    return box;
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
