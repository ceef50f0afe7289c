/*
 * Paints a ring of coloured sections with labels and an optional text in its middle. Slice values
 * become angles, the widget's size and style become a geometry, and `PieLabelLayout` turns both
 * into label boxes. Painting and the label query use the same radius, sections and text measure,
 * so the reported labels match the drawn ones. Nothing is cached: each call works from the present
 * size, slices and style.
 */
#include "ui/kit/chart/pie_chart_widget.h"

#include "ui/theme/font_configs.h"
#include "ui/theme/theme_change_watcher.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

/// Room above and below the ring for the outside labels of the top and
/// bottom sections.
constexpr double kOutsideReach = 10;

QFont labelFont(double pixelSize, bool bold = false)
{
    QFont font = FontConfigs::font();
    // The size is rounded because Qt takes whole pixels here, and held at 1 or more because it
    // ignores 0 and below. Half sizes round up, so 7.5 gives the same font as 8.
    font.setPixelSize(qMax(1, int(std::lround(pixelSize))));
    if (bold)
        font.setBold(true);
    return font;
}

double textWidth(const QString& text, double pixelSize)
{
    return QFontMetricsF(labelFont(pixelSize)).horizontalAdvance(text);
}

/// The ring segment from `start` over `sweep` degrees clockwise from the top.
QPainterPath segment(const QPointF& centre, double outer, double inner, double start, double sweep)
{
    const QRectF outerBox(centre.x() - outer, centre.y() - outer, outer * 2, outer * 2);
    // Qt counts angles anticlockwise from three o'clock, so a start of 90 here becomes 0 there,
    // and the sweep is negated to run clockwise.
    const double qtStart = 90 - start;
    QPainterPath path;
    path.arcMoveTo(outerBox, qtStart);
    path.arcTo(outerBox, qtStart, -sweep);
    if (inner > 0) {
        const QRectF innerBox(centre.x() - inner, centre.y() - inner, inner * 2, inner * 2);
        // Runs back along the inner edge; `arcTo` first joins the outer arc's end to it with a
        // straight line, and closing the path draws the other side.
        path.arcTo(innerBox, qtStart - sweep, sweep);
    } else {
        path.lineTo(centre);
    }
    path.closeSubpath();
    return path;
}

} // namespace

PieChartWidget::PieChartWidget(QList<PieSlice> slices, double aspectRatio, PieChartStyle style, QWidget* parent)
    : QWidget(parent), m_slices(std::move(slices)), m_ratio(aspectRatio > 0 ? aspectRatio : 1.5),
      m_style(std::move(style))
{
    setObjectName(QStringLiteral("PieChartWidget"));
    // The labels' colour outside the ring, given from the theme, is the new
    // theme's after a change.
    new ThemeChangeWatcher(this, [this] {
        m_style.outsideColor = followedColour(m_style.outsideColor, true);
        update();
    });
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumSize(120, 80);
}

int PieChartWidget::heightForWidth(int width) const
{
    return qMax(80, int(width / m_ratio));
}

QSize PieChartWidget::sizeHint() const
{
    return {300, heightForWidth(300)};
}

double PieChartWidget::total() const
{
    // Negative values count as 0, as in `sections()`, so the sweeps add up to 360.
    double sum = 0;
    for (const PieSlice& slice : m_slices)
        sum += qMax(0.0, slice.value);
    return sum;
}

double PieChartWidget::outerRadius() const
{
    bool labelled = false;
    for (const PieSlice& slice : m_slices)
        labelled = labelled || !slice.label.isEmpty();
    const double lineHalf = m_style.outsideFontSize * 0.7;
    // Labels above and below the ring take room from its radius. With an outside font of 10, each
    // end gives up 10 + 7 + 2 = 19, so a 300 by 200 widget has a radius of 81 instead of 98.
    const double vertical = labelled && total() > 0 ? kOutsideReach + lineHalf + 2 : 2;
    return qMax(10.0, qMin(width() / 2.0 - 2, height() / 2.0 - vertical));
}

PieLabelLayout::Geometry PieChartWidget::geometry() const
{
    PieLabelLayout::Geometry g;
    g.area = QSizeF(size());
    g.centre = QRectF(rect()).center();
    g.outerRadius = outerRadius();
    g.ringWidth = m_style.ringWidth;
    g.labelSize = m_style.labelSize;
    g.insideFontSize = m_style.insideFontSize;
    g.outsideFontSize = m_style.outsideFontSize;
    return g;
}

QList<PieLabelLayout::Section> PieChartWidget::sections() const
{
    QList<PieLabelLayout::Section> out;
    const double sum = total();
    double start = 0;
    for (const PieSlice& slice : m_slices) {
        // Every slice gets an entry, even with a sweep of 0, because painting finds the colour by
        // index. Values 1, 0 and 3 give sweeps of 90, 0 and 270.
        const double sweep = sum > 0 ? qMax(0.0, slice.value) / sum * 360.0 : 0;
        out.append({start, sweep, slice.label, slice.labelKeep});
        start += sweep;
    }
    return out;
}

QList<PieLabelLayout::Placement> PieChartWidget::labelPlacements() const
{
    if (total() <= 0)
        return {};
    return PieLabelLayout::layout(geometry(), sections(), textWidth);
}

void PieChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double outer = outerRadius();
    const double inner = qMax(0.0, outer - m_style.ringWidth);
    if (total() <= 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_style.emptyColor);
        if (m_style.emptyAsDisc)
            painter.drawEllipse(centre, outer, outer);
        else
            painter.drawPath(segment(centre, outer, inner, 0, 360));
        // The centre text still goes into an empty ring, but not onto the disc, which has no hole
        // for it.
        if (!m_style.emptyAsDisc)
            paintCentre(painter, inner);
        return;
    }
    const QList<PieLabelLayout::Section> parts = sections();
    // A pen of width 0 would still draw a one-pixel line in Qt, so having no stroke needs `NoPen`.
    painter.setPen(m_style.strokeWidth > 0 ? QPen(Qt::white, m_style.strokeWidth) : QPen(Qt::NoPen));
    for (int i = 0; i < parts.size(); ++i) {
        if (parts[i].sweep <= 0)
            continue;
        QColor color = m_slices[i].color;
        color.setAlpha(255);
        painter.setBrush(color);
        painter.drawPath(segment(centre, outer, inner, parts[i].startAngle, parts[i].sweep));
    }
    paintCentre(painter, inner);
    const QColor outside =
        m_style.outsideColor.isValid() ? m_style.outsideColor : palette().color(QPalette::WindowText);
    // Drawn after all the sections, so that no later section covers a label.
    for (const PieLabelLayout::Placement& p : PieLabelLayout::layout(geometry(), parts, textWidth)) {
        painter.setFont(labelFont(p.fontSize));
        painter.setPen(p.inside ? m_style.insideColor : outside);
        // A little wider than measured, so rounding never drops a glyph.
        painter.drawText(p.box.adjusted(-1, 0, 1, 0), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                         p.shownText);
    }
}

void PieChartWidget::paintCentre(QPainter& painter, double innerRadius) const
{
    if (m_style.centreTitle.isEmpty() && m_style.centreValue.isEmpty())
        return;
    // The value shrinks to the hole as far as 2/3 of its size and is
    // otherwise drawn whole over the ring: an amount is never cut.
    const double room = qMax(0.0, innerRadius * 2 - 6);
    double size = m_style.centreFontSize;
    // Title and value share the size found here, though just the value is measured. From 12 it
    // goes down in steps of 0.5 to 8 at the lowest.
    while (size > m_style.centreFontSize * 2 / 3 &&
           QFontMetricsF(labelFont(size, true)).horizontalAdvance(m_style.centreValue) > room)
        size -= 0.5;
    const QFont title = labelFont(size);
    const QFont value = labelFont(size, true);
    const double titleH = QFontMetricsF(title).height();
    const double valueH = QFontMetricsF(value).height();
    const QPointF centre = QRectF(rect()).center();
    // The two lines are centred as one block, and the title's line height counts even when the
    // title is empty.
    const double top = centre.y() - (titleH + valueH) / 2;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(title);
    painter.drawText(QRectF(0, top, width(), titleH), Qt::AlignCenter | Qt::TextDontClip, m_style.centreTitle);
    painter.setFont(value);
    painter.drawText(QRectF(0, top + titleH, width(), valueH), Qt::AlignCenter | Qt::TextDontClip,
                     m_style.centreValue);
}

} // namespace zv
