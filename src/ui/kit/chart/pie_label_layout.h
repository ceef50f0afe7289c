#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

namespace zv {

/// Where the labels of a ring chart go, worked out from sizes, angles and
/// texts alone so the rules can be checked without painting.
///
/// A label goes inside its section when the inside room (the arc along the
/// ring's middle, at most the ring width less 5) is at least the outside
/// room (half the area's width, less the ring's horizontal reach towards
/// the section, less 10) or the text is narrower than the inside room;
/// otherwise outside, with no leader line, 10 px beyond the ring and 5 px
/// further sideways, ending there on the left half and starting there on
/// the right. An outside label closer than the label size, vertically, to
/// the last one drawn on its side is left out, and so is one whose box
/// would overlap a label already drawn, and any label without room. A text wider than its room first shrinks, then loses the end of
/// its head; its kept tail (a share or an amount) is never cut, and a label
/// still too wide is moved back inside the area instead.
class PieLabelLayout final
{
public:
    PieLabelLayout() = delete;

    struct Geometry
    {
        QSizeF area;
        QPointF centre;
        double outerRadius = 0;
        double ringWidth = 0;
        /// Vertical spacing rule and raise of every label.
        double labelSize = 8;
        /// Pixel sizes of the two label styles.
        double insideFontSize = 8;
        double outsideFontSize = 10;
    };

    struct Section
    {
        /// Degrees clockwise from twelve o'clock.
        double startAngle = 0;
        double sweep = 0;
        /// The whole label; empty for none.
        QString text;
        /// The ending of `text` that is never cut.
        QString keep;
    };

    struct Placement
    {
        int section = -1;
        bool inside = false;
        /// The rounded room the label was given.
        int room = 0;
        /// Where the text is drawn (left-aligned in the box).
        QRectF box;
        QString shownText;
        double fontSize = 0;
    };

    /// Width of a text at a pixel size.
    using Measure = std::function<double(const QString& text, double pixelSize)>;

    static QList<Placement> layout(const Geometry& geometry, const QList<Section>& sections,
                                   const Measure& measure);
    /// The text at the largest size from `size` down to 3/4 of it that fits
    /// `room`, else the head cut with an ellipsis before the kept tail, else
    /// the tail alone; the size is returned in `size`.
    static QString fit(const QString& text, const QString& keep, double room, double& size,
                       const Measure& measure);
};

} // namespace zv
