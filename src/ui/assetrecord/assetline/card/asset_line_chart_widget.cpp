/*
 * Turns an asset's snapshots into chart data and shows it in a single chart that fills the widget.
 * The constructor and setHistory both go through buildData, so first display and updates share one
 * style.
 */
#include "ui/assetrecord/assetline/card/asset_line_chart_widget.h"

#include "i18n/s.h"
#include "ui/assetrecord/balance_line_chart_builder.h"
#include "ui/kit/chart/line_chart_widget.h"

#include <QVBoxLayout>

namespace zv {

AssetLineChartWidget::AssetLineChartWidget(const QList<AssetSnapshot>& history, double aspectRatio, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AssetLineChartWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_chart = new LineChartWidget(buildData(history), aspectRatio, this);
    layout->addWidget(m_chart);
}

LineChartData AssetLineChartWidget::buildData(const QList<AssetSnapshot>& history)
{
    QList<BalanceChartRow> rows;
    rows.reserve(history.size());
    for (const AssetSnapshot& s : history)
        rows << BalanceChartRow{s.time, s.getDisplayValue()};
    BalanceLineChartBuilder::Style style;
    // The point size depends on the number of rows, so the rows must be complete before the style
    // is worked out.
    style.pointSize = BalanceLineChartBuilder::pointSize(int(rows.size()));
    style.lineWidth = style.pointSize / 3;
    style.roundLimits = true;
    style.margins = QMarginsF(50, 24, 24, 24);
    style.valueTitle = S::yue();
    return BalanceLineChartBuilder::build(rows, style);
}

void AssetLineChartWidget::setHistory(const QList<AssetSnapshot>& history)
{
    // The existing chart gets new data, so pointers handed out by chart() stay valid.
    m_chart->setData(buildData(history));
}

} // namespace zv
