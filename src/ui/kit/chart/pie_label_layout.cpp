/*
 * Decides for the sections of a ring whether a label goes inside or outside, and finds its text,
 * font size and box. `layout` walks the sections in order, calls `fit` to shrink or cut a text to
 * its room, and leaves out outside labels that crowd earlier ones, so the order of the sections
 * affects which labels survive. Nothing is kept between calls, and text widths come from the
 * caller's measure.
 */
#include "ui/kit/chart/pie_label_layout.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zv {

namespace {

constexpr double kOutsideGap = 10;
constexpr double kOutsideShift = 5;
constexpr double kInsideMargin = 5;
constexpr double kSmallestScale = 0.75;
constexpr double kSizeStep = 0.5;
/// Line height of a label relative to its pixel size.
constexpr double kLineFactor = 1.35;

QRectF keptInside(QRectF box, const QSizeF& area)
{
    // The right edge is handled before the left, and the bottom before the top, so a box larger
    // than the area starts at 0 and runs out on the far side.
    if (box.right() > area.width())
        box.moveRight(area.width());
    if (box.left() < 0)
        box.moveLeft(0);
    if (box.bottom() > area.height())
        box.moveBottom(area.height());
    if (box.top() < 0)
        box.moveTop(0);
    return box;
}

} // namespace

QString PieLabelLayout::fit(const QString& text, const QString& keep, double room, double& size,
                            const Measure& measure)
{
    const double smallest = size * kSmallestScale;
    // The tolerance keeps the last step in spite of rounding: from 8, the sizes tried are 8, 7.5,
    // 7, 6.5 and 6.
    for (double s = size; s >= smallest - 1e-9; s -= kSizeStep) {
        if (measure(text, s) <= room) {
            size = s;
            return text;
        }
    }
    size = smallest;
    const QString tail = !keep.isEmpty() && text.endsWith(keep) ? keep : QString();
    QString head = text.left(text.size() - tail.size());
    // The space before the tail moves behind the ellipsis: "Food 25%" with "25%" kept is tried as
    // "Foo… 25%", "Fo… 25%" and "F… 25%", then becomes "25%".
    const bool blank = head.endsWith(QLatin1Char(' '));
    if (blank)
        head.chop(1);
    const QString joint = blank ? QStringLiteral("\u2026 ") : QStringLiteral("\u2026");
    for (qsizetype n = head.size() - 1; n >= 1; --n) {
        const QString candidate = head.left(n) + joint + tail;
        if (measure(candidate, size) <= room)
            return candidate;
    }
    return tail.isEmpty() ? QStringLiteral("\u2026") : tail;
}

QList<PieLabelLayout::Placement> PieLabelLayout::layout(const Geometry& g, const QList<Section>& sections,
                                                        const Measure& measure)
{
    QList<Placement> out;
    std::optional<double> previous[2];
    const double ringMiddle = g.outerRadius - g.ringWidth / 2;
    for (int i = 0; i < sections.size(); ++i) {
        const Section& section = sections.at(i);
        if (section.text.isEmpty() || section.sweep <= 0)
            continue;
        const double mid = qDegreesToRadians(section.startAngle + section.sweep / 2);
        // The y axis points down, so the cosine is negated: 0 degrees gives (0, -1), straight up.
        const QPointF dir(std::sin(mid), -std::cos(mid));
        const int insideRoom = int(std::lround(
            std::min(qDegreesToRadians(section.sweep) * ringMiddle, g.ringWidth - kInsideMargin)));
        const int outsideRoom =
            int(std::lround(g.area.width() / 2 - std::abs(g.outerRadius * dir.x()) - kOutsideGap));
        // With a radius of 81, a ring width of 20 and an area 300 wide, a section from 0 to 90
        // degrees has 15 inside and 83 outside, so its label goes inside just when it measures
        // under 15.
        const bool inside =
            insideRoom >= outsideRoom || measure(section.text, g.insideFontSize) < insideRoom;
        Placement p;
        p.section = i;
        p.inside = inside;
        p.room = inside ? insideRoom : outsideRoom;
        if (p.room <= 0)
            continue;
        if (inside) {
            const QPointF at = g.centre + dir * ringMiddle;
            p.fontSize = g.insideFontSize;
            p.shownText = fit(section.text, section.keep, p.room, p.fontSize, measure);
            const double w = measure(p.shownText, p.fontSize);
            const double h = p.fontSize * kLineFactor;
            p.box = keptInside(QRectF(at.x() - w / 2, at.y() - h / 2, w, h), g.area);
            out.append(p);
            continue;
        }
        const bool right = dir.x() >= 0;
        QPointF at = g.centre + dir * (g.outerRadius + kOutsideGap);
        at.rx() += right ? kOutsideShift : -kOutsideShift;
        std::optional<double>& last = previous[right ? 1 : 0];
        if (last && std::abs(at.y() - *last) < g.labelSize)
            continue;
        p.fontSize = g.outsideFontSize;
        p.shownText = fit(section.text, section.keep, p.room, p.fontSize, measure);
        const double w = measure(p.shownText, p.fontSize);
        const double h = p.fontSize * kLineFactor;
        p.box = keptInside(QRectF(right ? at.x() : at.x() - w, at.y() - h / 2, w, h), g.area);
        // Anchors further apart than the label size can still give lines
        // taller than that (a larger outside font, Chinese line boxes) or
        // boxes moved back into the area: a label that would lie on one
        // already drawn is left out like a crowded one.
        const bool overlaps = std::any_of(out.cbegin(), out.cend(),
                                          [&p](const Placement& drawn) { return drawn.box.intersects(p.box); });
        if (overlaps)
            continue;
        // Set just for a drawn label, so one left out does not block the next: with a label size
        // of 8 and anchors at 40, 45 and 49, the second is dropped and the third passes the
        // spacing test.
        last = at.y();
        out.append(p);
    }
    return out;
}

} // namespace zv
