/*
 * Paints labelled vertical bars for positive and negative values on a shared zero line, each in an
 * equal slot of the width. `frame()` works out the value range and the plot area, `yOf` maps
 * values into it, and `barRect` builds the rectangles that painting fills and hangs the labels on.
 * These are worked out afresh from the bars, style and size, so a setter has no stored layout to
 * refresh.
 */
#include "ui/kit/chart/value_bar_chart.h"

#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zv {

namespace {

QFont chartFont(const QWidget* widget, int pointSize)
{
    QFont font = widget->font();
    font.setPointSize(pointSize);
    return font;
}

} // namespace

ValueBarChart::ValueBarChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ValueBarChart"));
    m_style.xLabelColor = ThemeHelper::currentTheme().hintColor;
    new ThemeChangeWatcher(this, [this] {
        m_style.xLabelColor = followedColour(m_style.xLabelColor, true);
        update();
    });
}

void ValueBarChart::setBars(const QList<ValueBar>& bars)
{
    m_bars = bars;
    update();
}

void ValueBarChart::setStyle(const Style& style)
{
    m_style = style;
    updateGeometry();
    update();
}

ValueBarChart::Frame ValueBarChart::frame() const
{
    const QFontMetricsF xMetrics(chartFont(this, m_style.xLabelPointSize));
    const QFontMetricsF labelMetrics(chartFont(this, m_style.labelPointSize));
    Frame f;
    // Starting both ends at 0 keeps the zero line in the range even when all values have the same
    // sign.
    double top = 0;
    double bottom = 0;
    for (const ValueBar& bar : m_bars) {
        top = std::max(top, bar.value);
        bottom = std::min(bottom, bar.value);
    }
    f.top = top;
    f.bottom = bottom;
    // Room for the labels that stand above the highest and hang under the
    // lowest bar end.
    const double labelSpace = labelMetrics.height() + 2;
    const double xSpace = xMetrics.height() + 4 + m_style.bottomSpace;
    // The label space goes off at both ends and the x labels' space below: with a height of 120, a
    // label space of 14 and an x space of 16, the plot is 76 high.
    f.plot = QRectF(0, labelSpace, width(), std::max(0.0, height() - labelSpace * 2 - xSpace));
    return f;
}

double ValueBarChart::yOf(const Frame& f, double value) const
{
    const double span = f.top - f.bottom;
    // No bars, or bars all at 0, leave no range to divide by.
    if (span <= 0)
        return f.plot.bottom();
    // Larger values give a smaller y: with a range of -10 to 30 and a plot 80 high from y 14, the
    // value 0 lands at 14 + 30 / 40 * 80 = 74.
    return f.plot.top() + (f.top - value) / span * f.plot.height();
}

QRectF ValueBarChart::barRect(int index) const
{
    if (index < 0 || index >= m_bars.size())
        return {};
    const Frame f = frame();
    const double slot = f.plot.width() / m_bars.size();
    const double centre = f.plot.left() + slot * (index + 0.5);
    const double zero = yOf(f, 0);
    const double end = yOf(f, m_bars.at(index).value);
    // A negative bar ends below the zero line, so the two ends are sorted to keep the height from
    // being negative.
    return QRectF(QPointF(centre - m_style.barWidth / 2, std::min(zero, end)),
                  QPointF(centre + m_style.barWidth / 2, std::max(zero, end)));
}

QSize ValueBarChart::sizeHint() const
{
    return {320, 120};
}

QSize ValueBarChart::minimumSizeHint() const
{
    return {0, 0};
}

void ValueBarChart::paintEvent(QPaintEvent*)
{
    if (m_bars.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Frame f = frame();
    const double slot = f.plot.width() / m_bars.size();
    const QFont labelFont = chartFont(this, m_style.labelPointSize);
    const QFont xFont = chartFont(this, m_style.xLabelPointSize);
    const QFontMetricsF labelMetrics(labelFont);
    const QFontMetricsF xMetrics(xFont);
    // Skips the space for labels below the bars, plus the 4 that `frame()` counts in its x space,
    // so the two must change together.
    const double xTop = f.plot.bottom() + labelMetrics.height() + 2 + 4;

    for (int i = 0; i < m_bars.size(); ++i) {
        const ValueBar& bar = m_bars.at(i);
        const QRectF rect = barRect(i);
        // A bar of 0 height has no shape to fill, but its labels are still drawn.
        if (rect.height() > 0 && bar.color.isValid()) {
            QPainterPath path;
            const double corner = std::min(m_style.barCorner, rect.height() / 2);
            path.addRoundedRect(rect, corner, corner);
            painter.fillPath(path, bar.color);
        }
        const QRectF column(f.plot.left() + slot * i, 0, slot, height());
        if (!bar.label.isEmpty()) {
            painter.setFont(labelFont);
            painter.setPen(bar.labelColor);
            const double h = labelMetrics.height();
            const QRectF box = bar.labelBelow ? QRectF(column.left(), rect.bottom() + 2, slot, h)
                                              : QRectF(column.left(), rect.top() - 2 - h, slot, h);
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, bar.label);
        }
        painter.setFont(xFont);
        painter.setPen(m_style.xLabelColor);
        painter.drawText(QRectF(column.left(), xTop, slot, xMetrics.height()), Qt::AlignCenter, bar.xLabel);
    }
}

} // namespace zv
