#include "ui/kit/amount_label.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace zv {

namespace {

constexpr double kFloorRatio = 0.6;
constexpr double kFloorPixels = 9;

/// The font's size in pixels, whichever way it was given.
double pixelSizeOf(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

QFont withPixelSize(QFont font, double pixels)
{
    font.setPixelSize(qMax(1, int(std::floor(pixels))));
    return font;
}

} // namespace

AmountLabel::AmountLabel(const QString& text, QWidget* parent) : PlainLabel(text, parent)
{
    setWordWrap(false);
    // The screenshot test holds every amount label to showing its text whole.
    setProperty("amount", true);
}

QFont AmountLabel::floorFont() const
{
    const double size = pixelSizeOf(font());
    return withPixelSize(font(), qMax(qMin(size, kFloorPixels), size * kFloorRatio));
}

QFont AmountLabel::shownFont() const
{
    const double width = contentsRect().width();
    const double need = QFontMetricsF(font()).horizontalAdvance(text());
    if (need <= width || need <= 0)
        return font();
    const double size = pixelSizeOf(font());
    const QFont floor = floorFont();
    // Text widths grow almost linearly with the size: try the proportional
    // size, then step down a pixel at a time until it fits or reaches the floor.
    for (double px = std::floor(size * width / need); px > pixelSizeOf(floor); px -= 1) {
        const QFont f = withPixelSize(font(), px);
        if (QFontMetricsF(f).horizontalAdvance(text()) <= width)
            return f;
    }
    return floor;
}

int AmountLabel::textFlags(const QFont& shown) const
{
    const bool oneLine = QFontMetricsF(shown).horizontalAdvance(text()) <= contentsRect().width();
    return int(alignment()) | (oneLine ? Qt::TextSingleLine : Qt::TextWrapAnywhere);
}

bool AmountLabel::showsWholeText() const
{
    const QFont shown = shownFont();
    const QFontMetricsF metrics(shown);
    const QRectF box = contentsRect();
    const int flags = textFlags(shown);
    if (flags & Qt::TextSingleLine)
        return metrics.horizontalAdvance(text()) <= box.width() + 0.5;
    // Wrapped lines need the height of all of them.
    const QRectF need = metrics.boundingRect(QRectF(0, 0, box.width(), 1e6), flags, text());
    return need.height() <= box.height() + 0.5;
}

QSize AmountLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    const QFontMetricsF floor(floorFont());
    return {int(std::ceil(floor.horizontalAdvance(text()))) + m.left() + m.right(),
            PlainLabel::minimumSizeHint().height()};
}

void AmountLabel::paintEvent(QPaintEvent*)
{
    const QFont shown = shownFont();
    QPainter p(this);
    p.setFont(shown);
    p.setPen(palette().color(foregroundRole()));
    p.drawText(contentsRect(), textFlags(shown), text());
}

} // namespace zv
