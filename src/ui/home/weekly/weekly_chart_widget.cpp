/*
 * Turns the weekly data's points into coloured, labelled bars and hands them to a bar chart child.
 * The constructor does this once, so a new data set needs a new widget. One kind is worked out
 * from the whole point list first, and it then decides the colours and labels of all the bars.
 */
#include "ui/home/weekly/weekly_chart_widget.h"

#include "core/date_utils.h"
#include "ui/kit/page_helpers.h"

#include <QVBoxLayout>

namespace zv {

namespace {

enum class WeeklyChartKind
{
    Plain,
    Spend,
    Income,
    Balance,
};

// Each test looks at one fixed position, so the order of the points matters: a list whose first
// point is not "spend" but whose second is "income" gives Income. The size checks keep at() within
// a short list.
WeeklyChartKind weeklyChartKind(const QList<WeeklyChartPoint>& points)
{
    if (points.isEmpty() || points.at(0).type == QLatin1String("spend"))
        return WeeklyChartKind::Spend;
    if (points.size() > 1 && points.at(1).type == QLatin1String("income"))
        return WeeklyChartKind::Income;
    if (points.size() > 2 && points.at(2).type == QLatin1String("balance"))
        return WeeklyChartKind::Balance;
    return WeeklyChartKind::Plain;
}

// Days count from 1, so day 1 takes the first name; 0 or a day past the list gives an empty label.
QString weekdayName(int day)
{
    const QStringList& names = getWeeks();
    return day >= 1 && day <= names.size() ? names.at(day - 1) : QString();
}

} // namespace

WeeklyChartWidget::WeeklyChartWidget(std::shared_ptr<const WeeklyEntryData> data, QWidget* parent)
    : QWidget(parent), m_data(std::move(data))
{
    setObjectName(QStringLiteral("WeeklyChartWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_chart = new ValueBarChart(this);
    layout->addWidget(m_chart);
    if (m_data)
        m_chart->setBars(barsOf(*m_data));
}

QList<ValueBar> WeeklyChartWidget::barsOf(const WeeklyEntryData& data)
{
    const WeeklyChartKind kind = weeklyChartKind(data.chartData());
    const QColor spend = getBillColor(0);
    const QColor income = getBillColor(1);
    // Balance keeps this start value; the other kinds may switch the labels off below.
    bool labels = true;
    if (kind == WeeklyChartKind::Spend)
        labels = data.list().stat.totalSpend() > 0;
    else if (kind == WeeklyChartKind::Income)
        labels = data.list().stat.totalIncome() > 0;
    else if (kind == WeeklyChartKind::Plain)
        labels = false;

    QList<ValueBar> bars;
    for (const WeeklyChartPoint& point : data.chartData()) {
        ValueBar bar;
        bar.xLabel = weekdayName(point.day);
        bar.value = point.value;
        switch (kind) {
        case WeeklyChartKind::Spend:
            bar.color = spend;
            break;
        case WeeklyChartKind::Income:
            bar.color = income;
            break;
        case WeeklyChartKind::Balance:
            // A balance of exactly 0 takes the spending colour and hangs its label, as a negative
            // one does.
            bar.color = point.value > 0 ? income : spend;
            bar.labelBelow = point.value <= 0;
            break;
        case WeeklyChartKind::Plain:
            break;
        }
        bar.labelColor = bar.color;
        if (labels)
            bar.label = formatChartValue(point.value, 2);
        bars.append(bar);
    }
    return bars;
}

} // namespace zv
