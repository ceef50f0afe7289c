/*
 * Draws a line chart that glides from its old values and bounds to new ones and marks the points
 * under a touch. The new data takes effect at once in m_data, while m_from holds the frame the
 * movement starts from; what is on screen is interpolated between the two. Painting, hit testing
 * and tooltip placement all go through the same interpolated positions, so they agree while the
 * chart moves. A touch is turned into series and point indexes in m_touched, which fit only the
 * current data and are dropped when it is replaced.
 */
#include "ui/kit/chart/line_chart_widget.h"

#include "ui/kit/chart/chart_painting.h"
#include "ui/theme/theme_change_watcher.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <limits>

namespace zv {

// The starting frame equals the target, so the first data appears in place without movement. The
// watcher recolours the stored data when the theme changes and asks for a repaint.
LineChartWidget::LineChartWidget(LineChartData data, double aspectRatio, QWidget* parent)
    : TouchChartWidget(QStringLiteral("LineChartWidget"), aspectRatio, parent), m_data(std::move(data))
{
    followingTheme(m_data);
    new ThemeChangeWatcher(this, [this] {
        followThemeColours(m_data);
        update();
    });
    m_from = targetFrame();
}

// The range of all points, with each bound given in the data replacing only its own side. The
// result has a maximum above its minimum on both axes, which toPixel needs for its divisions.
LineChartWidget::Bounds LineChartWidget::bounds() const
{
    double minX = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest();
    double minY = minX;
    double maxY = maxX;
    for (const LineSeries& series : m_data.series) {
        for (const QPointF& p : series.spots) {
            minX = qMin(minX, p.x());
            maxX = qMax(maxX, p.x());
            minY = qMin(minY, p.y());
            maxY = qMax(maxY, p.y());
        }
    }
    // Still at the starting extremes, so there was no point at all; the ranges become 0 to 0 here
    // and 0 to 1 below.
    if (minX > maxX) {
        minX = maxX = 0;
        minY = maxY = 0;
    }
    Bounds b{m_data.minX.value_or(minX), m_data.maxX.value_or(maxX), m_data.minY.value_or(minY),
             m_data.maxY.value_or(maxY)};
    // A flat chart still needs a scale: its line lies on the bottom.
    if (b.maxY <= b.minY)
        b.maxY = b.minY + 1;
    // A single point at x = 3 gets the range 3 to 4 and so sits at the left edge.
    if (b.maxX <= b.minX)
        b.maxX = b.minX + 1;
    return b;
}

// Only the y values are kept per point; x values are not interpolated on their own and move only
// with the bounds.
LineChartWidget::Frame LineChartWidget::targetFrame() const
{
    Frame frame;
    frame.bounds = bounds();
    for (const LineSeries& series : m_data.series) {
        QList<double> ys;
        for (const QPointF& p : series.spots)
            ys << p.y();
        frame.values << ys;
    }
    return frame;
}

// The y value to draw now. Points are matched by series and position, not by x, and one without a
// counterpart in the starting frame rises from 0. An index out of range gives 0.
double LineChartWidget::shownY(int seriesIndex, int spotIndex) const
{
    if (seriesIndex < 0 || seriesIndex >= m_data.series.size() || spotIndex < 0 ||
        spotIndex >= m_data.series.at(seriesIndex).spots.size())
        return 0;
    const double to = m_data.series.at(seriesIndex).spots.at(spotIndex).y();
    const double from = seriesIndex < m_from.values.size() && spotIndex < m_from.values.at(seriesIndex).size()
                            ? m_from.values.at(seriesIndex).at(spotIndex)
                            : 0.0;
    return lerp(from, to);
}

LineChartWidget::Bounds LineChartWidget::shownBounds() const
{
    const Bounds to = bounds();
    return {lerp(m_from.bounds.minX, to.minX), lerp(m_from.bounds.maxX, to.maxX), lerp(m_from.bounds.minY, to.minY),
            lerp(m_from.bounds.maxY, to.maxY)};
}

// Freezes what is on screen at this moment, so that an animation cut short by new data goes on
// from there instead of jumping.
LineChartWidget::Frame LineChartWidget::shownFrame() const
{
    Frame frame;
    frame.bounds = shownBounds();
    for (int s = 0; s < m_data.series.size(); ++s) {
        QList<double> ys;
        for (int i = 0; i < m_data.series.at(s).spots.size(); ++i)
            ys << shownY(s, i);
        frame.values << ys;
    }
    return frame;
}

void LineChartWidget::setData(LineChartData data)
{
    // Must be taken before m_data is replaced and the animation stopped, as it is computed from
    // both.
    const Frame from = shownFrame();
    m_data = std::move(data);
    followingTheme(m_data);
    stopAnimation();
    // The old indexes may not exist in the new series. They are cleared directly, so touchCallback
    // is not told.
    m_touched.clear();
    const Frame to = targetFrame();
    const bool same = to.values == from.values && to.bounds.minY == from.bounds.minY &&
                      to.bounds.maxY == from.bounds.maxY && to.bounds.minX == from.bounds.minX &&
                      to.bounds.maxX == from.bounds.maxX;
    // With nothing to move, or nobody to see it, the chart starts at its target. Otherwise the
    // frozen frame becomes the start.
    m_from = same || !isVisible() ? to : from;
    if (!same && isVisible())
        startAnimation();
    // Needed even when the numbers are the same, since colours, labels or widths may differ.
    update();
}

// Sides without labels keep 4 px on the right and 8 px at the top. A 300 x 200 content area with
// only the left labels, 45 px wide, leaves a plot of 251 x 192. The size never falls below 1 px.
QRectF LineChartWidget::plotRect() const
{
    const double left = m_data.left.show ? m_data.left.reserved : 0;
    const double right = m_data.right.show ? m_data.right.reserved : 4;
    const double top = m_data.top.show ? m_data.top.reserved : 8;
    const double bottom = m_data.bottom.show ? m_data.bottom.reserved : 0;
    const QRectF area = contentsRect();
    return QRectF(area.left() + left, area.top() + top, qMax(1.0, area.width() - left - right),
                  qMax(1.0, area.height() - bottom - top));
}

QPointF LineChartWidget::toPixel(double x, double y, const QRectF& plot, const Bounds& b) const
{
    const double px = plot.left() + (x - b.minX) / (b.maxX - b.minX) * plot.width();
    // Pixels grow downwards, so the value is measured up from the bottom: with bounds 0 to 100 and
    // a plot 200 px high, 25 lies 50 px above it.
    const double py = plot.bottom() - (y - b.minY) / (b.maxY - b.minY) * plot.height();
    return {px, py};
}

// Plot and bounds are worked out on every call, so the position is right after a resize and during
// an animation.
QPointF LineChartWidget::spotPosition(int seriesIndex, int spotIndex) const
{
    if (seriesIndex < 0 || seriesIndex >= m_data.series.size() || spotIndex < 0 ||
        spotIndex >= m_data.series.at(seriesIndex).spots.size())
        return {};
    return toPixel(m_data.series.at(seriesIndex).spots.at(spotIndex).x(), shownY(seriesIndex, spotIndex),
                   plotRect(), shownBounds());
}

// Finds at most one point per series, by horizontal distance alone; the height of the touch
// matters only in that it must lie within the widget.
QList<TouchedSpot> LineChartWidget::spotsAt(const QPointF& point) const
{
    QList<TouchedSpot> out;
    if (point.y() < 0 || point.y() > height())
        return out;
    for (int s = 0; s < m_data.series.size(); ++s) {
        const LineSeries& series = m_data.series.at(s);
        int best = -1;
        double bestDistance = std::numeric_limits<double>::max();
        for (int i = 0; i < series.spots.size(); ++i) {
            const double d = std::abs(spotPosition(s, i).x() - point.x());
            // The strict comparison lets the earlier point win a tie: with points at 100 and 120
            // px, a touch at 110 takes the first, and its distance of 10 still counts at a
            // threshold of 10.
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        // The spot carries the value from the data, not the interpolated one, so a tooltip shows
        // the final amount even while the line moves.
        if (best >= 0 && bestDistance <= m_data.touch.threshold)
            out << TouchedSpot{s, best, series.spots.at(best)};
    }
    return out;
}

void LineChartWidget::setTouched(QList<TouchedSpot> spots)
{
    // Compared before the move below overwrites the old list. The callback hears of every touch,
    // but only a change leads to a repaint.
    const bool changed = spots != m_touched;
    m_touched = std::move(spots);
    // A copy: the callback may give the chart new data, and with it a new callback.
    const auto callback = m_data.touch.touchCallback;
    if (callback)
        callback(m_touched);
    if (changed)
        update();
}

void LineChartWidget::touchAt(const QPointF& point)
{
    setTouched(spotsAt(point));
}

// Touches the same position in every series and leaves out those too short: position 4 in series
// of 3 and 5 points gives one spot, in the second. A negative index clears the touch.
void LineChartWidget::touch(int spotIndex)
{
    QList<TouchedSpot> spots;
    for (int s = 0; spotIndex >= 0 && s < m_data.series.size(); ++s) {
        if (spotIndex < m_data.series.at(s).spots.size())
            spots << TouchedSpot{s, spotIndex, m_data.series.at(s).spots.at(spotIndex)};
    }
    setTouched(spots);
}

QList<TooltipLine> LineChartWidget::tooltipLines() const
{
    if (m_touched.isEmpty() || !m_data.touch.tooltipItems)
        return {};
    return m_data.touch.tooltipItems(m_touched);
}

// Takes x from the first touched point and y from the highest one, so the box stands above all of
// them. There must be a touched point.
QPointF LineChartWidget::tooltipAnchor() const
{
    QPointF anchor = spotPosition(m_touched.first().seriesIndex, m_touched.first().spotIndex);
    for (const TouchedSpot& spot : m_touched)
        anchor.setY(qMin(anchor.y(), spotPosition(spot.seriesIndex, spot.spotIndex).y()));
    return anchor;
}

QRectF LineChartWidget::tooltipRect() const
{
    const QList<TooltipLine> lines = tooltipLines();
    // Also covers the case of no touched point, which tooltipAnchor could not handle.
    if (lines.isEmpty())
        return {};
    return ChartPainting::tooltipRect(font(), lines, tooltipAnchor(), rect());
}

// Uses the target bounds, so the set of labels stays the same during an animation while their
// places move. The values start at minX rather than at multiples of the step.
QList<double> LineChartWidget::bottomTitleValues() const
{
    QList<double> out;
    if (!m_data.bottom.show || !m_data.bottom.builder)
        return out;
    const Bounds b = bounds();
    double step = m_data.bottom.interval.value_or(0);
    if (!(step > 0)) {
        // Steps of whole point distances, at least 40 px apart.
        double unit = b.maxX - b.minX;
        // Looks for the smallest positive gap between successive points; without one, the whole
        // range serves as the unit.
        for (const LineSeries& series : m_data.series) {
            for (int i = 1; i < series.spots.size(); ++i) {
                const double dx = series.spots.at(i).x() - series.spots.at(i - 1).x();
                if (dx > 0)
                    unit = qMin(unit, dx);
            }
        }
        const double perUnit = plotRect().width() / ((b.maxX - b.minX) / unit);
        // With points 1 apart from 0 to 30 on a 300 px plot, a unit takes 10 px, so the step is 4
        // and labels stand at 0, 4, 8 up to 28.
        step = unit * qMax(1.0, std::ceil(40 / qMax(1.0, perUnit)));
    }
    for (double k = 0; b.minX + k * step <= b.maxX + step * 1e-6 && out.size() < 1000; k += 1)
        out << b.minX + k * step;
    return out;
}

// Paints the area first, then the line, then the dots, so that each lies on top of the one before.
void LineChartWidget::paintSeries(QPainter& painter, const QRectF& plot, int seriesIndex)
{
    const LineSeries& series = m_data.series.at(seriesIndex);
    const int n = int(series.spots.size());
    if (n == 0)
        return;
    QList<QPointF> points;
    for (int i = 0; i < n; ++i)
        points << spotPosition(seriesIndex, i);
    // Control points reach a share of the way between the neighbours; near
    // neighbours flatten them so the curve cannot swing past a point.
    QList<QPointF> tangents;
    for (int i = 0; i < n; ++i) {
        // The first and last point stand in for their own missing neighbour.
        const QPointF prev = points.at(qMax(0, i - 1));
        const QPointF next = points.at(qMin(n - 1, i + 1));
        // With neighbours 40 px away on each side and a smoothness of 0.35, the control points lie
        // 14 px to the left and right. A zero tangent on both ends makes the segment straight.
        QPointF t = series.curved ? (next - prev) / 2 * series.smoothness : QPointF();
        // An end point is its own neighbour at distance 0, so any threshold from 0 up removes its
        // tangent altogether.
        if (series.overshootThreshold) {
            const double limit = *series.overshootThreshold;
            if (std::abs(next.y() - points.at(i).y()) <= limit || std::abs(points.at(i).y() - prev.y()) <= limit)
                t.setY(0);
            if (std::abs(next.x() - points.at(i).x()) <= limit || std::abs(points.at(i).x() - prev.x()) <= limit)
                t.setX(0);
        }
        tangents << t;
    }
    QPainterPath line(points.first());
    for (int i = 1; i < n; ++i)
        line.cubicTo(points.at(i - 1) + tangents.at(i - 1), points.at(i) - tangents.at(i), points.at(i));
    if (series.fillBelow && n > 1) {
        // A copy, so the outline drawn later does not run down the sides and along the bottom.
        QPainterPath area = line;
        area.lineTo(points.last().x(), plot.bottom());
        area.lineTo(points.first().x(), plot.bottom());
        area.closeSubpath();
        if (series.fillGradientEnd) {
            // The fade spans the plot rather than the series, so equal heights have equal colour
            // in every series.
            QLinearGradient fade(QPointF(0, plot.top()), QPointF(0, plot.bottom()));
            fade.setColorAt(0, series.fillColor);
            fade.setColorAt(1, *series.fillGradientEnd);
            painter.fillPath(area, fade);
        } else {
            painter.fillPath(area, series.fillColor);
        }
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(series.color, series.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(line);
    if (series.showDots && series.dotRadius > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(series.dotColor.isValid() ? series.dotColor : series.color);
        for (const QPointF& p : points)
            painter.drawEllipse(p, series.dotRadius, series.dotRadius);
    }
}

// Paints from back to front: grid, labels and border, then the series, then crosshair, markers and
// tooltip. Steps come from the target bounds and pixel positions from the interpolated ones, so
// grid lines slide to their new places without changing their values.
void LineChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    const Bounds shown = shownBounds();
    const auto yAt = [&](double v) { return toPixel(shown.minX, v, plot, shown).y(); };

    const Bounds target = bounds();
    const double step = m_data.gridInterval && *m_data.gridInterval > 0
                            ? ChartPainting::roundStep(*m_data.gridInterval)
                            : ChartPainting::autoInterval(target.minY, target.maxY);
    const QList<double> gridValues = ChartPainting::valueSteps(target.minY, target.maxY, step);
    ChartPainting::paintGrid(painter, plot, gridValues, yAt, m_data.gridColor, m_data.gridWidth);
    const auto valueTitles = [&](Qt::Edge side, const AxisTitles& titles) {
        // Labels sit at round steps, whatever step a page computed.
        const double interval = ChartPainting::roundStep(titles.interval.value_or(0));
        // Without an interval of its own an axis labels the grid values, so each label meets a
        // grid line.
        const QList<double> values =
            interval > 0 ? ChartPainting::valueSteps(target.minY, target.maxY, interval) : gridValues;
        ChartPainting::paintValueTitles(painter, font(), plot, side, titles, values, yAt);
    };
    valueTitles(Qt::LeftEdge, m_data.left);
    valueTitles(Qt::RightEdge, m_data.right);
    const QList<double> bottomValues = bottomTitleValues();
    // The pixel distance between two labels; a single label may use the whole width.
    const double slot = bottomValues.size() > 1
                            ? toPixel(bottomValues.at(1), 0, plot, shown).x() - toPixel(bottomValues.at(0), 0, plot, shown).x()
                            : plot.width();
    for (double x : bottomValues)
        ChartPainting::paintCrossLabel(painter, font(), plot, Qt::BottomEdge, m_data.bottom.reserved,
                                       toPixel(x, 0, plot, shown).x(), slot, m_data.bottom.builder(x));
    if (m_data.border)
        ChartPainting::paintBorder(painter, plot, m_data.borderSides, m_data.borderColor.value_or(m_data.gridColor),
                                   m_data.borderWidth.value_or(m_data.gridWidth));

    painter.save();
    // The margin of 8 px keeps dots and thick strokes at the edge of the plot whole. Saving and
    // restoring lifts the clip again before the tooltip, which may lie outside the plot.
    painter.setClipRect(plot.adjusted(-8, -8, 8, 8));
    for (int s = 0; s < m_data.series.size(); ++s)
        paintSeries(painter, plot, s);
    painter.restore();

    if (m_data.touch.crosshair && !m_touched.isEmpty()) {
        const Crosshair& cross = *m_data.touch.crosshair;
        const QPointF p = spotPosition(m_touched.first().seriesIndex, m_touched.first().spotIndex);
        QPen pen(cross.color, cross.width);
        if (!cross.dashes.isEmpty())
            pen.setDashPattern(cross.dashes);
        painter.setPen(pen);
        painter.drawLine(QPointF(plot.left(), p.y()), QPointF(plot.right(), p.y()));
        painter.drawLine(QPointF(p.x(), plot.top()), QPointF(p.x(), plot.bottom()));
    }
    if (m_data.touch.indicator) {
        // The indexes are used unchecked here; they hold because setData empties the list along
        // with the old series.
        for (const TouchedSpot& spot : std::as_const(m_touched)) {
            const TouchedIndicator mark = m_data.touch.indicator(m_data.series.at(spot.seriesIndex), spot.spotIndex);
            const QPointF p = spotPosition(spot.seriesIndex, spot.spotIndex);
            painter.setPen(QPen(mark.lineColor, mark.lineWidth));
            painter.drawLine(QPointF(p.x(), plot.bottom()), p);
            painter.setPen(mark.dotStrokeWidth > 0 ? QPen(mark.dotStrokeColor, mark.dotStrokeWidth) : QPen(Qt::NoPen));
            painter.setBrush(mark.dotColor);
            painter.drawEllipse(p, mark.dotRadius, mark.dotRadius);
        }
    }
    // The check comes first because tooltipAnchor reads the first touched point. With no tooltip
    // lines, paintTooltip draws nothing.
    if (!m_touched.isEmpty())
        ChartPainting::paintTooltip(painter, font(), tooltipLines(), tooltipAnchor(), rect(),
                                    m_data.touch.background);
}

// The length of the longest series: touch finds a point for each position from 0 to one below
// this.
int LineChartWidget::touchableCount() const
{
    qsizetype n = 0;
    for (const LineSeries& series : std::as_const(m_data.series))
        n = qMax(n, series.spots.size());
    return int(n);
}

} // namespace zv
