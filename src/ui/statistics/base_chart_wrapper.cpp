/*
 * Lays out a chart card and replaces the chart inside it when the data, the series or the mode
 * changes. Each of these paths stores the new value and then calls rebuildChart(), which drops the
 * old chart and asks the subclass for another. The subclass constructor has to run build() before
 * any of them, since it makes the chart box and the switch they use.
 */
#include "ui/statistics/base_chart_wrapper.h"

#include "i18n/s.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/switch_button.h"
#include "ui/statistics/chart_mode_button.h"
#include "ui/statistics/common_stat_header_widget.h"
#include "ui/statistics/stat_chart_mode.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

BaseChartWrapper::BaseChartWrapper(int statType, Data data, QWidget* parent)
    : StatCardSurface(buildCardBg(), parent), m_statType(statType), m_data(std::move(data))
{
    m_chartMode = StatChartMode::read();
}

void BaseChartWrapper::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kGap, 0, 12);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    // Icon plus padding and margin on both sides: an icon of 20 with 4 and 2 would give 32. It is
    // also the title's minimum height, so the header is no lower without a button.
    const int buttonSide = ChartModeButton::kIcon + 2 * (ChartModeButton::kPadding + ChartModeButton::kTapMargin);
    auto* title = new CommonStatHeaderWidget(this->title(), this);
    title->setMinimumHeight(buttonSide);
    if (hasModeButton()) {
        // As wide as the button, so the title stays centred on the card.
        header->addSpacing(buttonSide);
        header->addWidget(title, 1);
        m_modeButton = new ChartModeButton(m_chartMode, this);
        connect(m_modeButton, &QAbstractButton::clicked, this, &BaseChartWrapper::toggleChartMode);
        header->addWidget(m_modeButton, 0, Qt::AlignVCenter);
    } else {
        header->addWidget(title, 1);
    }
    column->addLayout(header);
    column->addSpacing(12);

    m_chartBox = new QVBoxLayout;
    m_chartBox->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_chartBox);
    column->addSpacing(12);

    m_switch = new SwitchButton(switchItems(), selectedIndex(m_statType),
                                [this](int index) { onSwitchType(typeAt(index)); }, this);
    m_switch->setObjectName(QStringLiteral("StatChartSwitch"));
    m_switch->setFocusPolicy(Qt::StrongFocus);
    m_switch->setToolTip(S::stat_switch_tip());
    m_switch->setAccessibleName(S::stat_switch_tip());
    column->addWidget(m_switch);
    rebuildChart();
}

QStringList BaseChartWrapper::fourSwitchItems()
{
    return {S::spend(), S::income(), S::balance(), S::all()};
}

int BaseChartWrapper::fourSwitchIndex(int statType)
{
    // Inverse of fourSwitchType(): -2 gives position 2 and back. Any unknown series lands on the
    // last position, which maps to -1.
    return statType == 0 ? 0 : statType == 1 ? 1 : statType == -2 ? 2 : 3;
}

int BaseChartWrapper::fourSwitchType(int index)
{
    return index == 0 ? 0 : index == 1 ? 1 : index == 2 ? -2 : -1;
}

void BaseChartWrapper::setData(Data data)
{
    m_data = std::move(data);
    rebuildChart();
}

void BaseChartWrapper::onSwitchType(int statType)
{
    if (statType == m_statType)
        return;
    // Stored before the switch is moved, so a call back from the switch with the same series would
    // stop at the check above.
    m_statType = statType;
    m_switch->setSelectedIndex(selectedIndex(m_statType));
    rebuildChart();
}

void BaseChartWrapper::toggleChartMode()
{
    m_chartMode = m_chartMode == StatChartMode::kLines ? StatChartMode::kBars : StatChartMode::kLines;
    if (m_modeButton)
        m_modeButton->setMode(m_chartMode);
    rebuildChart();
    StatChartMode::save(m_chartMode);
}

void BaseChartWrapper::rebuildChart()
{
    if (m_chart) {
        m_chartBox->removeWidget(m_chart);
        // Deletion waits for the event loop, so the old chart is hidden now or it would show
        // beside the new one.
        m_chart->hide();
        m_chart->deleteLater();
    }
    m_chart = buildChart(m_chartMode, m_data);
    m_chart->setParent(this);
    m_chartBox->addWidget(m_chart);
    // Changing the parent hides a widget, so it has to be shown again.
    m_chart->show();
    ++m_builds;
}

} // namespace zv
