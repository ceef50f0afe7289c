#include "ui/statistics/single/category_date_filter_panel.h"

#include "i18n/s.h"
#include "ui/kit/display/flow_layout.h"
#include "ui/kit/picker/cupertino_date_picker.h"
#include "ui/kit/picker/period_holder.h"
#include "ui/search/filter_date_period_button.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kPadding = 12;
constexpr int kChipGap = 16;

QString presetName(CategoryDateFilterState::Preset preset)
{
    return QStringLiteral("category_date_preset_") + QString::number(int(preset));
}

} // namespace

CategoryDateFilterPanel::CategoryDateFilterPanel(PeriodHolder* period, std::function<void()> onClose,
                                                 QWidget* parent)
    : BaseFilterPanel(parent), m_period(period), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("CategoryDateFilterPanel"));
    if (m_period)
        connect(m_period, &PeriodHolder::changed, this, [this] { rebuild(); });
    rebuild();
}

QWidget* CategoryDateFilterPanel::buildContent()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    const DateFilter watched = m_period ? m_period->period() : DateFilter();
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(12);
    column->addWidget(groupTitle(S::bill_time(), box));
    auto* presets = new QWidget(box);
    auto* flow = new FlowLayout(presets, kChipGap, 10);
    for (CategoryDateFilterState::Preset preset : DatePreset::kinds()) {
        auto* chip = new FilterDatePeriodButton(
            [this, preset] { choosePreset(preset); }, CategoryDateFilterState::presetLabel(preset),
            m_state.isPresetSelected(preset, watched), std::nullopt, presets);
        chip->setObjectName(presetName(preset));
        flow->addWidget(chip);
    }
    column->addWidget(presets);
    column->addWidget(groupTitle(S::date_title_custom(), box));
    auto* custom = new QHBoxLayout;
    custom->setContentsMargins(0, 0, 0, 0);
    custom->setSpacing(12);
    auto* start = new FilterDatePeriodButton([this] { pickStart(); }, m_state.startLabel(),
                                             m_state.hasStart(), theme.hintColor, box);
    start->setObjectName(QStringLiteral("category_date_start"));
    auto* end = new FilterDatePeriodButton([this] { pickEnd(); }, m_state.endLabel(), m_state.hasEnd(),
                                           theme.hintColor, box);
    end->setObjectName(QStringLiteral("category_date_end"));
    custom->addWidget(start);
    custom->addWidget(new QLabel(QStringLiteral("-"), box));
    custom->addWidget(end);
    custom->addStretch(1);
    if (m_state.canConfirm()) {
        auto* confirm = new FilterDatePeriodButton([this] { this->confirm(); }, S::common_confirm(), true,
                                                   std::nullopt, box);
        confirm->setObjectName(QStringLiteral("category_date_confirm"));
        custom->addWidget(confirm);
    }
    column->addLayout(custom);
    return box;
}

FilterDatePeriodButton* CategoryDateFilterPanel::presetChip(CategoryDateFilterState::Preset preset) const
{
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
    const DateFilter chosen = m_state.choosePreset(preset);
    callback(chosen);
}

void CategoryDateFilterPanel::pickStart()
{
    QPointer<CategoryDateFilterPanel> self(this);
    const DateFilter watched = m_period ? m_period->period() : DateFilter();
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
    if (const std::optional<DateFilter> chosen = m_state.confirmed())
        callback(*chosen);
}

void CategoryDateFilterPanel::callback(const DateFilter& period)
{
    rebuild();
    if (m_period)
        m_period->setPeriod(period);
    if (m_onClose)
        m_onClose();
}

} // namespace zv
