/*
 * Converts balance sheets into line chart data and shows them in a single chart widget that fills
 * this one. The constructor and setSheets both go through buildData, which takes the value, colour
 * and title for the mode from three static helpers. Nothing is remembered between calls, so a
 * change of mode needs the sheets passed in again.
 */
#include "ui/assetrecord/assettrend/asset_trend_chart_line_widget.h"

#include "i18n/s.h"
#include "ui/assetrecord/assettrend/asset_trend_chart_state.h"
#include "ui/assetrecord/balance_line_chart_builder.h"
#include "ui/kit/chart/line_chart_widget.h"

#include <QVBoxLayout>

#include <cmath>

namespace zv {

AssetTrendChartLineWidget::AssetTrendChartLineWidget(const QList<BalanceSheet>& sheets, int mode,
                                                     double aspectRatio, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AssetTrendChartLineWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_chart = new LineChartWidget(buildData(sheets, mode), aspectRatio, this);
    layout->addWidget(m_chart);
}

double AssetTrendChartLineWidget::valueOf(const BalanceSheet& sheet, int mode)
{
    switch (mode) {
    case AssetTrendChartState::kTotalAssets:
        return sheet.assetTotal();
    case AssetTrendChartState::kTotalDebt:
        return sheet.liabilityTotal();
    case AssetTrendChartState::kNetAssets:
        // The absolute value makes the result independent of the sign in which the liabilities are
        // held: assets of 1000 with liabilities of -300 or 300 both give 700.
        return sheet.assetTotal() - std::abs(sheet.liabilityTotal());
    default:
        // An unknown mode is not an error: each row gets the value 0 and the series has an empty
        // title.
        return 0;
    }
}

QColor AssetTrendChartLineWidget::colorOf(int mode)
{
    return QColor::fromRgba(mode == AssetTrendChartState::kTotalDebt ? 0xFFFCAD52 : 0xFF3792FA);
}

QString AssetTrendChartLineWidget::titleOf(int mode)
{
    switch (mode) {
    case AssetTrendChartState::kTotalAssets:
        return S::balance_sheet_asset();
    case AssetTrendChartState::kTotalDebt:
        return S::balance_sheet_liability();
    case AssetTrendChartState::kNetAssets:
        return S::balance_sheet_balance();
    default:
        return QString();
    }
}

LineChartData AssetTrendChartLineWidget::buildData(const QList<BalanceSheet>& sheets, int mode)
{
    QList<BalanceChartRow> rows;
    rows.reserve(sheets.size());
    // The sheets arrive newest first and the chart wants time running left to right, so they are
    // walked backwards: March, February, January becomes January, February, March.
    for (auto it = sheets.crbegin(); it != sheets.crend(); ++it)
        rows << BalanceChartRow{it->timeInSec, valueOf(*it, mode)};
    BalanceLineChartBuilder::Style style;
    style.color = colorOf(mode);
    style.lineWidth = 1.8;
    style.pointSize = 6;
    style.gradientFill = true;
    style.crosshair = true;
    // A scale of round steps around the data: a year of one balance draws
    // its line in the middle, not on the bottom edge.
    style.roundLimits = true;
    style.margins = QMarginsF(40, 0, 0, 12);
    style.valueTitle = titleOf(mode);
    return BalanceLineChartBuilder::build(rows, style);
}

// The chart widget is kept and its data replaced as a whole, so pointers from chart() stay valid.
void AssetTrendChartLineWidget::setSheets(const QList<BalanceSheet>& sheets, int mode)
{
    m_chart->setData(buildData(sheets, mode));
}

} // namespace zv
