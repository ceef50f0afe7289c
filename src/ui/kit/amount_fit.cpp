#include "ui/kit/amount_fit.h"

#include <QFontInfo>
#include <QFontMetricsF>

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

QFont AmountFit::floorOf(const QFont& font)
{
    const double size = pixelSizeOf(font);
    return withPixelSize(font, qMax(qMin(size, kFloorPixels), size * kFloorRatio));
}

QFont AmountFit::fitted(const QFont& font, const QString& text, double width)
{
    const double need = QFontMetricsF(font).horizontalAdvance(text);
    if (need <= width || need <= 0)
        return font;
    const double size = pixelSizeOf(font);
    const QFont floor = floorOf(font);
    // Text widths grow almost linearly with the size: try the proportional
    // size, then step down a pixel at a time until it fits or reaches the floor.
    for (double px = std::floor(size * qMax(0.0, width) / need); px > pixelSizeOf(floor); px -= 1) {
        const QFont f = withPixelSize(font, px);
        if (QFontMetricsF(f).horizontalAdvance(text) <= width)
            return f;
    }
    return floor;
}

} // namespace zv
