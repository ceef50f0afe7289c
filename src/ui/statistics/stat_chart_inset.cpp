/*
 * Puts a chart into a box whose layout keeps the side margins; the box becomes the chart's parent
 * and itself belongs to `parent`.
 */
#include "ui/statistics/stat_chart_inset.h"

#include <QHBoxLayout>
#include <QWidget>

namespace zv {

QWidget* StatChartInset::wrap(QWidget* chart, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("StatChartInset"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    chart->setParent(box);
    row->addWidget(chart);
    return box;
}

} // namespace zv
