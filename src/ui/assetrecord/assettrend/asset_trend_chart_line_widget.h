#pragma once

#include "model/balance_sheet.h"
#include "ui/kit/chart/line_chart_data.h"

#include <QColor>
#include <QList>
#include <QWidget>

namespace zv {

class LineChartWidget;

/// The trend chart of the monthly balance sheets: a point per sheet, oldest
/// first, valued by mode (1 total assets, 2 net assets, 3 total debt), with
/// the area under the line fading out and a dashed crosshair at the touch.
class AssetTrendChartLineWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetTrendChartLineWidget)

public:
    /// `sheets` newest first, as the trend page keeps them.
    AssetTrendChartLineWidget(const QList<BalanceSheet>& sheets, int mode, double aspectRatio,
                              QWidget* parent = nullptr);

    /// A sheet's value in a mode: 1 its assets, 3 its liabilities as held,
    /// 2 assets less the absolute liabilities, any other 0.
    static double valueOf(const BalanceSheet& sheet, int mode);
    /// FFFCAD52 for total debt, else FF3792FA.
    static QColor colorOf(int mode);
    /// The series title of a mode; empty for an unknown one.
    static QString titleOf(int mode);
    static LineChartData buildData(const QList<BalanceSheet>& sheets, int mode);

    void setSheets(const QList<BalanceSheet>& sheets, int mode);
    LineChartWidget* chart() const { return m_chart; }

private:
    LineChartWidget* m_chart = nullptr;
};

} // namespace zv
