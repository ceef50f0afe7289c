/*
 * Works out round axis steps and draws the parts a bar and a line chart have in common. A raw step
 * is rounded, turned into a list of values, and handed with a value-to-pixel function to the grid
 * and label painting, so lines and labels of equal value land on the same height. Nothing is kept
 * between calls, but pen, font and brush stay changed on the painter. The tooltip is measured
 * first and drawn second, and both passes must use the same fonts, wrap flags and padding.
 */
#include "ui/kit/chart/chart_painting.h"

#include "ui/kit/chart/chart_build_utils.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace zv {

namespace {

// Qt refuses a pixel size of zero or less, so a tiny size ends at 1.
QFont sized(const QFont& base, double pixels, bool bold = false)
{
    QFont font = base;
    font.setPixelSize(qMax(1, int(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

// Used for measuring and for drawing alike; different flags would wrap the text at other places
// than the box was sized for.
constexpr int kWrap = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

/// The widest single word of the lines, which no wrapping can make narrower.
double widestWord(const QFont& base, const QList<TooltipLine>& lines)
{
    double widest = 0;
    for (const TooltipLine& line : lines) {
        const QFontMetricsF metrics(sized(base, line.fontSize, line.bold));
        for (const QString& part : line.text.split(QRegularExpression(QStringLiteral("\\s+"))))
            widest = qMax(widest, metrics.horizontalAdvance(part));
    }
    return widest;
}

} // namespace

double ChartPainting::roundStep(double raw)
{
    // Written as a negated test so that NaN is turned away along with zero and negatives, which
    // have no usable logarithm.
    if (!(raw > 0) || !std::isfinite(raw))
        return 0;
    // The power of ten at or below raw: 300 gives 100, and the loop then passes 100, 200 and 250
    // and returns 500.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 2.5, 5.0}) {
        // The slack of 0.1 % keeps a step that is round but for floating-point error, such as
        // 250.0000001, from jumping to 500.
        if (m * power >= raw * 0.999)
            return m * power;
    }
    // Reached when raw lies above five times the power: 700 gives 1000.
    return 10 * power;
}

double ChartPainting::autoInterval(double minY, double maxY)
{
    return roundStep((maxY - minY) / 5);
}

QList<double> ChartPainting::valueSteps(double minY, double maxY, double interval)
{
    QList<double> out;
    if (!(interval > 0) || maxY < minY)
        return out;
    const double tolerance = interval * 1e-6;
    // The small subtraction keeps a quotient a hair above a whole number from skipping its
    // multiple. From 30 to 1000 by 250, first is 1 and the values are 250, 500, 750 and 1000. The
    // loop stops at 1000 entries, however small the interval.
    const double first = std::ceil(minY / interval - 1e-9);
    // Counted multiples, so the values carry no summed error.
    for (double k = first; k * interval <= maxY + tolerance && out.size() < 1000; k += 1)
        out << k * interval;
    return out;
}

void ChartPainting::paintGrid(QPainter& painter, const QRectF& plot, const QList<double>& values,
                              const std::function<double(double)>& yOf, const QColor& color, double width)
{
    painter.setPen(QPen(color, width));
    for (double v : values) {
        const double y = yOf(v);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
}

void ChartPainting::paintValueTitles(QPainter& painter, const QFont& base, const QRectF& plot, Qt::Edge side,
                                     const AxisTitles& titles, const QList<double>& values,
                                     const std::function<double(double)>& yOf)
{
    if (!titles.show || titles.reserved <= 0)
        return;
    // Labels without a builder share one form, set by the step between them.
    const double step = values.size() > 1 ? values.at(1) - values.at(0) : 0;
    for (double v : values) {
        const AxisLabel label =
            titles.builder ? titles.builder(v) : AxisLabel{chartAxisNumber(v, step), titles.color, 10, 4};
        if (label.text.isEmpty())
            continue;
        const QFont font = sized(base, label.fontSize);
        painter.setFont(font);
        painter.setPen(label.color);
        const double h = QFontMetricsF(font).height();
        const double y = yOf(v);
        if (side == Qt::LeftEdge) {
            // The box is centred on the value's height and ends label.space short of the plot.
            const QRectF box(plot.left() - titles.reserved, y - h / 2, titles.reserved - label.space, h);
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, label.text);
        } else {
            const QRectF box(plot.right() + label.space, y - h / 2, titles.reserved - label.space, h);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, label.text);
        }
    }
}

void ChartPainting::paintCrossLabel(QPainter& painter, const QFont& base, const QRectF& plot, Qt::Edge side,
                                    double reserved, double x, double slot, const AxisLabel& label)
{
    if (label.text.isEmpty())
        return;
    const QFont font = sized(base, label.fontSize);
    painter.setFont(font);
    painter.setPen(label.color);
    const QFontMetricsF metrics(font);
    // Two pixels are added to the measured text, since a box narrower than the text could cut it.
    const double w = qMax(slot, metrics.horizontalAdvance(label.text) + 2);
    if (side == Qt::BottomEdge) {
        painter.drawText(QRectF(x - w / 2, plot.bottom() + label.space, w, qMax(metrics.height(), reserved)),
                         Qt::AlignHCenter | Qt::AlignTop, label.text);
    } else {
        const double h = qMax(metrics.height(), reserved);
        painter.drawText(QRectF(x - w / 2, plot.top() - label.space - h, w, h), Qt::AlignHCenter | Qt::AlignBottom,
                         label.text);
    }
}

void ChartPainting::paintBorder(QPainter& painter, const QRectF& plot, Qt::Edges sides, const QColor& color,
                                double width)
{
    painter.setPen(QPen(color, width));
    if (sides & Qt::LeftEdge)
        painter.drawLine(plot.bottomLeft(), plot.topLeft());
    if (sides & Qt::TopEdge)
        painter.drawLine(plot.topLeft(), plot.topRight());
    if (sides & Qt::RightEdge)
        painter.drawLine(plot.topRight(), plot.bottomRight());
    if (sides & Qt::BottomEdge)
        painter.drawLine(plot.bottomLeft(), plot.bottomRight());
}

QRectF ChartPainting::tooltipRect(const QFont& base, const QList<TooltipLine>& lines, const QPointF& anchor,
                                  const QRectF& area)
{
    // Normally 120 - 2 * 8 = 104 px, more for a longer word, but capped at what the area leaves
    // between the paddings.
    const double textMax = qMin(qMax(kTooltipMaxWidth - 2 * kTooltipPadX, widestWord(base, lines)),
                                qMax(1.0, area.width() - 2 * kTooltipPadX));
    double width = 0;
    double height = 0;
    for (const TooltipLine& line : lines) {
        const QFontMetricsF metrics(sized(base, line.fontSize, line.bold));
        const QRectF r = metrics.boundingRect(QRectF(0, 0, textMax, 10000), kWrap, line.text);
        width = qMax(width, r.width());
        // An empty line still takes the height of one row.
        height += qMax(r.height(), metrics.height());
    }
    QRectF box(0, 0, std::ceil(width) + 2 * kTooltipPadX, std::ceil(height) + 2 * kTooltipPadY);
    box.moveCenter(QPointF(anchor.x(), anchor.y() - kTooltipGap - box.height() / 2));
    // Right goes before left and bottom before top: a box larger than the area ends up aligned
    // with its left and top edges, so the start of the text stays in view.
    if (box.right() > area.right())
        box.moveRight(area.right());
    if (box.left() < area.left())
        box.moveLeft(area.left());
    if (box.bottom() > area.bottom())
        box.moveBottom(area.bottom());
    if (box.top() < area.top())
        box.moveTop(area.top());
    return box;
}

void ChartPainting::paintTooltip(QPainter& painter, const QFont& base, const QList<TooltipLine>& lines,
                                 const QPointF& anchor, const QRectF& area, const QColor& background)
{
    if (lines.isEmpty())
        return;
    const QRectF box = tooltipRect(base, lines, anchor, area);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(box, 4, 4);
    double y = box.top() + kTooltipPadY;
    const double textWidth = box.width() - 2 * kTooltipPadX;
    for (const TooltipLine& line : lines) {
        const QFont font = sized(base, line.fontSize, line.bold);
        const QFontMetricsF metrics(font);
        // Measured again at the box's inner width, because tooltipRect returns only the box and
        // not the height of each line.
        const QRectF r = metrics.boundingRect(QRectF(0, 0, textWidth, 10000), kWrap, line.text);
        const double h = qMax(r.height(), metrics.height());
        painter.setFont(font);
        painter.setPen(line.color);
        painter.drawText(QRectF(box.left() + kTooltipPadX, y, textWidth, h), kWrap, line.text);
        y += h;
    }
}

} // namespace zv
