/*
 * Shows the trend card and keeps its parts in step with three inputs: the shared mode, the sheets
 * and the loading flag. A tap on the switch writes to the mode state, whose signal leads back to
 * refresh, and the two setters end there too. The chart exists only while there are sheets,
 * whereas the busy layer and the empty text are made once and then shown or hidden. The state is
 * used without a null check and must outlive this widget.
 */
#include "ui/assetrecord/assettrend/asset_trend_chart_wrapper.h"

#include "i18n/s.h"
#include "ui/assetrecord/assettrend/asset_trend_chart_line_widget.h"
#include "ui/assetrecord/assettrend/asset_trend_chart_state.h"
#include "ui/assetrecord/chart_ratio_box.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/rounded_card.h"
#include "ui/theme/theme_helper.h"

#include <QEvent>
#include <QVBoxLayout>

namespace zv {

const QList<int>& AssetTrendChartWrapper::segmentModes()
{
    static const QList<int> modes{AssetTrendChartState::kNetAssets, AssetTrendChartState::kTotalAssets,
                                  AssetTrendChartState::kTotalDebt};
    return modes;
}

AssetTrendChartWrapper::AssetTrendChartWrapper(AssetTrendChartState* state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("AssetTrendChartWrapper"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 12, 0, 0);
    auto* card = new RoundedCard(CornerRadii::all(12), [] { return ThemeHelper::currentTheme().cardColor; }, this);
    auto* inner = new QWidget(card);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(24);
    // The titles must stand in the order of segmentModes, since the two are matched by position.
    // Tapping the first segment gives index 0 and so mode 2, net assets; an index outside the list
    // falls back to mode 1. setMode ignores an equal mode, so selecting the same segment again in
    // refresh cannot start another round.
    m_segments = new SwitchButton({S::balance_sheet_balance(), S::asset_total_amount(), S::asset_total_debt()},
                                  int(segmentModes().indexOf(m_state->mode())),
                                  [this](int index) { m_state->setMode(segmentModes().value(index, 1)); }, inner);
    m_segments->setObjectName(QStringLiteral("trendModeSegments"));
    column->addWidget(m_segments, 0, Qt::AlignHCenter);

    m_area = new ChartRatioBox(getChartRatio(this), inner);
    m_area->setObjectName(QStringLiteral("trendChartArea"));
    m_busy = new ActivityIndicator(20, QColor(), nullptr);
    auto* busyLayer = new QWidget;
    auto* busyLayout = new QVBoxLayout(busyLayer);
    busyLayout->addWidget(m_busy, 0, Qt::AlignCenter);
    // The layer covers the whole chart area, so it lets mouse events through and the chart below
    // stays usable during a load.
    busyLayer->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_empty = new PlainLabel(S::common_no_data());
    m_empty->setObjectName(QStringLiteral("trendChartEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    applyTextStyle(m_empty, buildHintTextStyle(ThemeHelper::currentTheme().hintColor));
    m_area->addLayer(m_empty);
    m_area->addLayer(busyLayer);
    column->addWidget(m_area);
    card->setContent(inner);
    outer->addWidget(card);

    connect(m_state, &AssetTrendChartState::modeChanged, this, [this] { refresh(); });
    // The first refresh has to come last: it uses the switch, the area, the busy indicator and the
    // empty label without checking them.
    refresh();
}

void AssetTrendChartWrapper::setSheets(const QList<BalanceSheet>& sheets)
{
    m_sheets = sheets;
    refresh();
}

void AssetTrendChartWrapper::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    refresh();
}

void AssetTrendChartWrapper::refresh()
{
    m_segments->setSelectedIndex(int(segmentModes().indexOf(m_state->mode())));
    if (m_sheets.isEmpty()) {
        // The pointer is cleared along with the chart, as chart() promises null without sheets,
        // and the next list that is not empty then takes the branch that makes a new one.
        delete m_chart;
        m_chart = nullptr;
    } else if (m_chart) {
        m_chart->setSheets(m_sheets, m_state->mode());
    } else {
        m_chart = new AssetTrendChartLineWidget(m_sheets, m_state->mode(), m_area->ratio());
        m_chart->setObjectName(QStringLiteral("trendChart"));
        m_area->addLayer(m_chart);
        // The busy indicator stays above the chart.
        m_busy->parentWidget()->raise();
    }
    // The layer around the indicator is switched, not the indicator itself; m_busy must therefore
    // stay a direct child of that layer. During a load with no sheets only the indicator shows,
    // and with sheets it lies over the old chart.
    m_busy->parentWidget()->setVisible(m_loading);
    m_empty->setVisible(!m_loading && m_sheets.isEmpty());
}

void AssetTrendChartWrapper::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The ratio is worked out from this widget, so it is asked for again after a resize.
    m_area->setRatio(getChartRatio(this));
}

void AssetTrendChartWrapper::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Texts already handed to the widgets do not follow a new language by themselves. Keep
        // this list in the same order as in the constructor.
        m_segments->setItems({S::balance_sheet_balance(), S::asset_total_amount(), S::asset_total_debt()});
        m_empty->setText(S::common_no_data());
    }
}

} // namespace zv
