#pragma once

#include "model/asset_snapshot.h"
#include "ui/kit/chart/line_chart_data.h"

#include <QList>
#include <QWidget>

namespace zv {

class LineChartWidget;

/// The balance chart of one asset's history: a point per month (an unsaved
/// adjusted value where there is one), oldest first, the live month last,
/// drawn smaller as the months grow (5, 4 or 3 px; the line a third of it),
/// on a value scale widened to whole steps.
class AssetLineChartWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetLineChartWidget)

public:
    AssetLineChartWidget(const QList<AssetSnapshot>& history, double aspectRatio, QWidget* parent = nullptr);

    static LineChartData buildData(const QList<AssetSnapshot>& history);
    void setHistory(const QList<AssetSnapshot>& history);
    LineChartWidget* chart() const { return m_chart; }

private:
    LineChartWidget* m_chart = nullptr;
};

} // namespace zv
