/*
 * Paints a bar chart from its data, lays out rods, labels and tooltip, and finds the group under a
 * pointer. Geometry is computed on request: the plot area gives the columns, those give the rod
 * rectangles, and the rod labels and tooltip anchor build on these. Drawn values and bounds are
 * interpolated between m_from, where a move starts, and m_data, so painting and the inspection
 * methods agree in mid-move. New data passes through followingTheme once, then setData starts a
 * move or makes both ends equal.
 */
#include "ui/kit/chart/bar_chart_widget.h"

#include "ui/kit/chart/chart_painting.h"
#include "ui/theme/theme_change_watcher.h"

#include <QPainter>
#include <QPainterPath>
#include <QFontMetricsF>

#include <algorithm>

#include <cmath>

namespace zv {

namespace {

/// A rectangle with its own radius at each corner, each at most half a side.
QPainterPath roundedBar(const QRectF& r, const BarRadius& radius)
{
    // The cap keeps two corners on one side from overlapping: a bar 8 wide and 3 high with radius
    // 4 gets corners of 1.5. A zero radius skips its arc because the line before it already ends
    // in that corner.
    const double cap = qMin(r.width(), r.height()) / 2;
    const double tl = qMin(radius.topLeft, cap);
    const double tr = qMin(radius.topRight, cap);
    const double bl = qMin(radius.bottomLeft, cap);
    const double br = qMin(radius.bottomRight, cap);
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    if (tr > 0)
        path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace

BarChartWidget::BarChartWidget(BarChartData data, double aspectRatio, QWidget* parent)
    : TouchChartWidget(QStringLiteral("BarChartWidget"), aspectRatio, parent), m_data(std::move(data))
{
    // The label callbacks are wrapped once for this data. The watcher then refreshes just the
    // stored colours, since wrapped callbacks look theirs up when they are called.
    followingTheme(m_data);
    new ThemeChangeWatcher(this, [this] {
        followThemeColours(m_data);
        update();
    });
    m_from = shownFrame();
}

BarChartWidget::Frame BarChartWidget::shownFrame() const
{
    Frame frame;
    frame.minY = shownMinY();
    frame.maxY = shownMaxY();
    for (int g = 0; g < m_data.groups.size(); ++g) {
        QList<double> rods;
        for (int r = 0; r < m_data.groups.at(g).rods.size(); ++r)
            rods << shownValue(g, r);
        frame.values << rods;
    }
    return frame;
}

// Interpolates from the rod's value in m_from to the one in the data. A rod that m_from lacks
// starts at 0, so halfway through a move a new rod of 40 stands at 20; indices outside the data
// give 0.
double BarChartWidget::shownValue(int groupIndex, int rodIndex) const
{
    if (groupIndex < 0 || groupIndex >= m_data.groups.size() || rodIndex < 0 ||
        rodIndex >= m_data.groups.at(groupIndex).rods.size())
        return 0;
    const double to = m_data.groups.at(groupIndex).rods.at(rodIndex).value;
    const double from = groupIndex < m_from.values.size() && rodIndex < m_from.values.at(groupIndex).size()
                            ? m_from.values.at(groupIndex).at(rodIndex)
                            : 0.0;
    return lerp(from, to);
}

// The drawn frame has to be taken before the data is replaced, because shownFrame reads m_from and
// m_data together. The touch callback is not called, even when the touch is set or dropped here.
void BarChartWidget::setData(BarChartData data)
{
    // Start from what is drawn now, mid-move included.
    const Frame from = shownFrame();
    m_data = std::move(data);
    followingTheme(m_data);
    if (m_data.touchedIndex)
        m_touched = *m_data.touchedIndex;
    if (m_touched >= m_data.groups.size() || m_touched < 0)
        m_touched = -1;
    stopAnimation();
    m_from = from;
    Frame to;
    to.minY = m_data.minY;
    to.maxY = m_data.maxY;
    for (const BarGroup& group : std::as_const(m_data.groups)) {
        QList<double> rods;
        for (const BarRod& rod : group.rods)
            rods << rod.value;
        to.values << rods;
    }
    // A touch rebuilds the chart with the same values: nothing moves then,
    // and a chart not on screen takes its data at once.
    const bool same = to.values == from.values && to.minY == from.minY && to.maxY == from.maxY;
    // In mid-move the drawn values still differ from the targets, so setting the same data again
    // starts a new move from there. Otherwise equal ends leave the interpolation nothing to cover.
    if (!same && isVisible())
        startAnimation();
    else
        m_from = to;
    update();
}

// Takes the label space off the widget's sides. A widget of 345 by 200 with the default left axis
// and a bottomTitle keeps 345 - 45 - 4 = 296 by 200 - 22 - 8 = 170. Width and height stay at least
// 1, so callers can divide by a column's width.
QRectF BarChartWidget::plotRect() const
{
    const double left = m_data.left.show ? m_data.left.reserved : 0;
    const double right = m_data.right.show ? m_data.right.reserved : 4;
    // Room above the top line for its label.
    const double top = m_data.top.show ? m_data.top.reserved : 8;
    const double bottom = m_data.bottom.show ? m_data.bottom.reserved
                          : m_data.bottomTitle ? m_data.bottomReserved
                                               : 0;
    return QRectF(left, top, qMax(1.0, width() - left - right), qMax(1.0, height() - bottom - top));
}

// With a plot 300 wide, three groups are centred 50, 150 and 250 from its left edge. The index is
// not checked: -1 gives a point half a column left of the plot.
double BarChartWidget::groupCenterX(int groupIndex) const
{
    const QRectF plot = plotRect();
    const int n = int(m_data.groups.size());
    if (n == 0)
        return plot.center().x();
    // Equal space around every group.
    const double slot = plot.width() / n;
    return plot.left() + slot * (groupIndex + 0.5);
}

QList<double> BarChartWidget::rodWidths(int groupIndex) const
{
    QList<double> widths;
    if (groupIndex < 0 || groupIndex >= m_data.groups.size())
        return widths;
    const BarGroup& group = m_data.groups.at(groupIndex);
    double needed = 0;
    for (const BarRod& rod : group.rods) {
        widths << rod.width.value_or(m_data.rodWidth);
        needed += widths.last();
    }
    const int rods = int(widths.size());
    if (rods == 0)
        return widths;
    const double space = (rods - 1) * m_data.rodSpace;
    // Rods and gaps may fill nine tenths of a column. Ten groups on a plot 300 wide have 27 each;
    // four rods of 8 with gaps of 2 need 38, so the rods scale by 21 / 32 to 5.25 while the gaps
    // stay.
    const double room = plotRect().width() / m_data.groups.size() * 0.9;
    if (needed + space > room && needed > 0) {
        const double scale = qMax(0.0, room - space) / needed;
        for (double& w : widths)
            w = qMax(1.0, w * scale);
    }
    return widths;
}

QRectF BarChartWidget::rodRect(int groupIndex, int rodIndex) const
{
    const QList<double> widths = rodWidths(groupIndex);
    if (rodIndex < 0 || rodIndex >= widths.size())
        return {};
    double total = (widths.size() - 1) * m_data.rodSpace;
    for (double w : widths)
        total += w;
    double x = groupCenterX(groupIndex) - total / 2;
    for (int r = 0; r < rodIndex; ++r)
        x += widths.at(r) + m_data.rodSpace;
    const QRectF plot = plotRect();
    const double y = yOf(shownValue(groupIndex, rodIndex), plot);
    const double zero = zeroY(plot);
    return QRectF(x, qMin(y, zero), widths.at(rodIndex), std::abs(zero - y));
}

// Finds the column first, then checks the reach around its rods. With the plot at 45, 300 wide and
// three groups, x = 200 falls in column 1, centred at 195; a single rod of 8 with slack 4 reaches
// 8 to either side, so it is touched. The widget's whole height counts, axis labels included.
int BarChartWidget::groupAt(const QPointF& point) const
{
    const QRectF plot = plotRect();
    const int n = int(m_data.groups.size());
    if (n == 0 || point.x() < plot.left() || point.x() >= plot.right() || point.y() < 0 ||
        point.y() > height())
        return -1;
    const int index = qBound(0, int((point.x() - plot.left()) / (plot.width() / n)), n - 1);
    // Only the rods and a little beside them touch, not the gaps between groups.
    const QList<double> widths = rodWidths(index);
    // Without rods the number of gaps would be -1; the floor at 0 leaves such a group a reach of
    // just the slack.
    double total = qMax(0.0, (widths.size() - 1) * m_data.rodSpace);
    for (double w : widths)
        total += w;
    if (std::abs(point.x() - groupCenterX(index)) > total / 2 + m_data.touch.slack)
        return -1;
    return index;
}

// The touch is stored before the callback runs, so code called from there already reads the new
// group. Repeated touches of the same group reach the callback too, but ask for no repaint here.
void BarChartWidget::touch(int groupIndex)
{
    if (groupIndex >= m_data.groups.size() || groupIndex < 0)
        groupIndex = -1;
    const bool changed = groupIndex != m_touched;
    m_touched = groupIndex;
    // A copy: the callback may give the chart new data, and with it a new callback.
    const auto callback = m_data.touch.touchCallback;
    if (callback)
        callback(groupIndex);
    if (changed)
        update();
}

// Maps a value through the bounds as drawn now: 25 between 0 and 50, on a plot 170 high with its
// bottom at 180, gives 95. Bounds without a span give the bottom instead of a division by zero.
// Values outside the bounds are not clamped.
double BarChartWidget::yOf(double value, const QRectF& plot) const
{
    const double minY = shownMinY();
    const double span = shownMaxY() - minY;
    if (span <= 0)
        return plot.bottom();
    return plot.bottom() - (value - minY) / span * plot.height();
}

// Rods grow from 0, or from the nearer bound when the scale leaves 0 out: the bottom for 10 to 50,
// the top for -50 to -10. The qMax keeps the upper limit from falling below the lower one, as
// qBound requires.
double BarChartWidget::zeroY(const QRectF& plot) const
{
    return yOf(qBound(shownMinY(), 0.0, qMax(shownMinY(), shownMaxY())), plot);
}

void BarChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    const auto yAt = [this, &plot](double v) { return yOf(v, plot); };

    // Grid lines and the value labels of both sides.
    const double step = m_data.gridInterval && *m_data.gridInterval > 0
                            ? ChartPainting::roundStep(*m_data.gridInterval)
                            : ChartPainting::autoInterval(m_data.minY, m_data.maxY);
    // The values come from the data's final bounds while yAt uses the moving ones, so the same
    // lines are kept during a move and glide to their places.
    const QList<double> gridValues = ChartPainting::valueSteps(m_data.minY, m_data.maxY, step);
    ChartPainting::paintGrid(painter, plot, gridValues, yAt, m_data.gridColor, m_data.gridWidth);
    const auto valueTitles = [&](Qt::Edge side, const AxisTitles& titles) {
        // Labels sit at round steps, whatever step a page computed.
        const double interval = ChartPainting::roundStep(titles.interval.value_or(0));
        const QList<double> values =
            interval > 0 ? ChartPainting::valueSteps(m_data.minY, m_data.maxY, interval) : gridValues;
        ChartPainting::paintValueTitles(painter, font(), plot, side, titles, values, yAt);
    };
    valueTitles(Qt::LeftEdge, m_data.left);
    valueTitles(Qt::RightEdge, m_data.right);
    if (m_data.border)
        ChartPainting::paintBorder(painter, plot, m_data.borderSides, m_data.borderColor.value_or(m_data.gridColor),
                                   m_data.borderWidth.value_or(m_data.gridWidth));

    // Background rods, then the rods from 0 to their values.
    const int n = int(m_data.groups.size());
    const double slot = n > 0 ? plot.width() / n : 0;
    const QList<QRectF> labelRects = rodLabelRects();
    const QList<CrossLabel> bottomLabels = this->bottomLabels();
    for (int i = 0; i < n; ++i) {
        const BarGroup& group = m_data.groups.at(i);
        for (int r = 0; r < group.rods.size(); ++r) {
            const BarRod& rod = group.rods.at(r);
            const QRectF bar = rodRect(i, r);
            const BarRadius radius = rod.radius.value_or(
                BarRadius{m_data.rodRadius, m_data.rodRadius, m_data.rodRadius, m_data.rodRadius});
            if (rod.background.show && rod.background.color.alpha() > 0) {
                const double from = yOf(rod.background.fromY, plot);
                const double to = yOf(rod.background.toY, plot);
                const QRectF back(bar.left(), qMin(from, to), bar.width(), std::abs(to - from));
                if (back.height() > 0)
                    painter.fillPath(roundedBar(back, radius), rod.background.color);
            }
            if (bar.height() > 0)
                painter.fillPath(roundedBar(bar, radius), rod.color);
        }
        // An empty box marks a group without text as well as a label that bottomLabels thinned
        // out.
        if (!bottomLabels.value(i).box.isEmpty()) {
            ChartPainting::paintCrossLabel(painter, font(), plot, Qt::BottomEdge,
                                           m_data.bottom.show && m_data.bottom.builder ? m_data.bottom.reserved
                                                                                       : m_data.bottomReserved,
                                           groupCenterX(i), slot, bottomLabels.at(i).label);
        }
        if (m_data.rodLabel && !labelRects.value(i).isEmpty()) {
            // rodLabelRects measured the text from an earlier call of this callback, so it has to
            // return the same label for an index throughout one paint.
            const AxisLabel label = m_data.rodLabel(i);
            painter.setFont(rodLabelFont(label));
            painter.setPen(label.color);
            painter.drawText(labelRects.at(i), Qt::AlignCenter | Qt::TextDontClip, label.text);
        }
        if (m_data.top.show && m_data.top.builder)
            ChartPainting::paintCrossLabel(painter, font(), plot, Qt::TopEdge, m_data.top.reserved,
                                           groupCenterX(i), slot, m_data.top.builder(group.x));
    }
    ChartPainting::paintTooltip(painter, font(), tooltipLines(), tooltipAnchor(), rect(),
                                m_data.touch.background);
}

// Layout and painting share this font, so the text matches the box measured for it. Qt needs a
// whole pixel size above zero: 10.7 becomes 10, and 0.5 becomes 1.
QFont BarChartWidget::rodLabelFont(const AxisLabel& label) const
{
    QFont f = font();
    f.setPixelSize(qMax(1, int(label.fontSize)));
    return f;
}

QList<QRectF> BarChartWidget::rodLabelRects() const
{
    const int n = int(m_data.groups.size());
    QList<QRectF> rects(n);
    if (!m_data.rodLabel)
        return rects;
    const QRectF plot = plotRect();
    // Labels wider than their column (amounts with decimals on a phone)
    // would run into each other: one that meets a label already placed
    // stands above it instead, over its own rod.
    constexpr double kGap = 2;
    QList<QRectF> placed;
    for (int i = 0; i < n; ++i) {
        const AxisLabel label = m_data.rodLabel(i);
        if (label.text.isEmpty())
            continue;
        const QFontMetricsF metrics(rodLabelFont(label), this);
        // Starting at the zero line puts the label of a group with no rods, or just negative ones,
        // right above that line.
        double top = zeroY(plot);
        for (int r = 0; r < m_data.groups.at(i).rods.size(); ++r)
            top = std::min(top, rodRect(i, r).top());
        const double width = std::ceil(metrics.horizontalAdvance(label.text));
        QRectF box(groupCenterX(i) - width / 2, top - m_data.rodLabelSpace - metrics.height(), width,
                   metrics.height());
        // Repeats until a pass moves nothing, since lifting the box over one label can push it
        // into another. Each move goes up, so the loop ends. A box that meets a label whose top is
        // at 105 gets its bottom at 103.
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRectF& other : placed) {
                if (box.intersects(other.adjusted(-kGap, -kGap, kGap, kGap))) {
                    box.moveBottom(other.top() - kGap);
                    moved = true;
                }
            }
        }
        // Without room above, the group's rect stays empty, and leaving the box out of the placed
        // ones keeps it from lifting later labels.
        if (box.top() < 0)
            continue;
        rects[i] = box;
        placed << box;
    }
    return rects;
}

QList<BarChartWidget::CrossLabel> BarChartWidget::bottomLabels() const
{
    const int n = int(m_data.groups.size());
    QList<CrossLabel> out(n);
    const bool built = m_data.bottom.show && m_data.bottom.builder;
    if (!built && !m_data.bottomTitle)
        return out;
    QList<int> texts;
    for (int i = 0; i < n; ++i) {
        out[i].label = built ? m_data.bottom.builder(m_data.groups.at(i).x)
                             : AxisLabel{m_data.bottomTitle(i), m_data.bottomColor, double(m_data.bottomFontSize), 4};
        if (!out.at(i).label.text.isEmpty())
            texts << i;
    }
    // Twelve months or a month of days under a phone's chart: labels that
    // meet read as one word ("10月11月12月"). They share one smaller size
    // first, so no label stands out, then thin out evenly.
    constexpr double kGap = 6;
    constexpr double kSmallest = 0.8;
    const auto sizeAt = [](const AxisLabel& label, double scale) {
        return double(std::max(1L, std::lround(label.fontSize * scale)));
    };
    const auto widthAt = [&](int i, double scale) {
        QFont f = font();
        f.setPixelSize(int(sizeAt(out.at(i).label, scale)));
        return QFontMetricsF(f, this).horizontalAdvance(out.at(i).label.text);
    };
    // Compares the neighbours that remain at this step. Two labels 30 wide need 36 between their
    // centres, so 34 fails at full size but passes at 0.9, where they need about 33.
    const auto fits = [&](double scale, int step) {
        for (qsizetype k = step; k < texts.size(); k += step) {
            const int a = texts.at(k - step);
            const int b = texts.at(k);
            if ((widthAt(a, scale) + widthAt(b, scale)) / 2 + kGap > groupCenterX(b) - groupCenterX(a))
                return false;
        }
        return true;
    };
    double scale = 1;
    int step = 1;
    if (!fits(1, 1)) {
        scale = fits(0.9, 1) ? 0.9 : kSmallest;
        // At 0.9 the labels already fit and the step stays 1. At the smallest size it grows until
        // they fit, at the latest when the first label stands alone.
        while (step < texts.size() && !fits(scale, step))
            ++step;
    }
    const QRectF plot = plotRect();
    for (qsizetype k = 0; k < texts.size(); ++k) {
        CrossLabel& cross = out[texts.at(k)];
        if (k % step != 0)
            continue;
        cross.label.fontSize = sizeAt(cross.label, scale);
        QFont f = font();
        f.setPixelSize(int(cross.label.fontSize));
        const QFontMetricsF metrics(f, this);
        const double w = metrics.horizontalAdvance(cross.label.text);
        cross.box = QRectF(groupCenterX(texts.at(k)) - w / 2, plot.bottom() + cross.label.space, w, metrics.height());
    }
    return out;
}

QList<QRectF> BarChartWidget::bottomLabelRects() const
{
    QList<QRectF> rects;
    for (const CrossLabel& cross : bottomLabels())
        rects << cross.box;
    return rects;
}

// Styled items win over the plain text, even when they come back empty. Plain text becomes one
// white line per line break.
QList<TooltipLine> BarChartWidget::tooltipLines() const
{
    if (m_touched < 0 || m_touched >= m_data.groups.size())
        return {};
    if (m_data.touch.tooltipItems)
        return m_data.touch.tooltipItems(m_touched);
    if (!m_data.touch.tooltip)
        return {};
    const QString text = m_data.touch.tooltip(m_touched);
    if (text.isEmpty())
        return {};
    QList<TooltipLine> lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines << TooltipLine{line, Qt::white, 12, false};
    return lines;
}

// Uses the rods as drawn now, so the tooltip follows a move. paintEvent calls this without a touch
// as well, so -1 must not be used to index the groups.
QPointF BarChartWidget::tooltipAnchor() const
{
    const QRectF plot = plotRect();
    double top = zeroY(plot);
    const int rods = m_touched >= 0 ? int(m_data.groups.at(m_touched).rods.size()) : 0;
    for (int r = 0; r < rods; ++r)
        top = qMin(top, rodRect(m_touched, r).top());
    return {groupCenterX(m_touched), top};
}

QRectF BarChartWidget::tooltipRect() const
{
    const QList<TooltipLine> lines = tooltipLines();
    if (lines.isEmpty())
        return {};
    return ChartPainting::tooltipRect(font(), lines, tooltipAnchor(), rect());
}

} // namespace zv
