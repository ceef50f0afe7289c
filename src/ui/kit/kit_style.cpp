/*
 * Replaces the scroll bars of the Fusion style with thin ones and passes every other control on to
 * it. pixelMetric gives the bar's thickness, subControlRect divides its length into handle and
 * page areas, and drawComplexControl paints the handle in the rectangle found there. Qt asks for
 * the same rectangles when it looks for the part under the mouse, so what is seen and what can be
 * dragged agree.
 */
#include "ui/kit/kit_style.h"

#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace zv {

namespace {

constexpr int kBarExtent = 4;
constexpr int kHandleMin = 24;

} // namespace

// QProxyStyle takes ownership of the Fusion style made here.
KitStyle::KitStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int KitStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return kBarExtent;
    case PM_ScrollBarSliderMin:
        return kHandleMin;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect KitStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                               const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, sub, widget);

    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRect area = bar->rect;
    const int length = horizontal ? area.width() : area.height();
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int handle = length;
    if (range > 0) {
        // The handle's share of the bar is the page's share of the content: length 200, range 300
        // and page step 100 give 200 * 100 / 400 = 50. The 64-bit product cannot overflow as an
        // int one could.
        handle = int(qint64(length) * bar->pageStep / (range + bar->pageStep));
        // Keeps the handle long enough to grab: a computed 2 becomes 24. The lower bound shrinks
        // with the bar, since qBound needs it no larger than the upper one; a bar 10 long gets a
        // handle of 10.
        handle = qBound(qMin(kHandleMin, length), handle, length);
    }
    // The handle travels over what it leaves free: with length 200 and handle 50, position 150 of
    // 0 to 300 gives start 75. The page areas are then 0 to 75 and 125 to 200.
    const int start =
        sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle, bar->upsideDown);
    const auto span = [&](int from, int size) {
        return horizontal ? QRect(area.x() + from, area.y(), size, area.height())
                          : QRect(area.x(), area.y() + from, area.width(), size);
    };
    QRect rect;
    switch (sub) {
    case SC_ScrollBarGroove:
        rect = area;
        break;
    case SC_ScrollBarSlider:
        rect = span(start, handle);
        break;
    case SC_ScrollBarSubPage:
        rect = span(0, start);
        break;
    case SC_ScrollBarAddPage:
        rect = span(start + handle, length - start - handle);
        break;
    default: // no arrow buttons
        break;
    }
    // Mirrors a horizontal bar in a right-to-left layout; a vertical one fills the width and stays
    // as it is.
    return visualRect(bar->direction, area, rect);
}

void KitStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                  const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // With nothing to scroll the bar stays empty, without even a full-length handle.
    if (bar->maximum <= bar->minimum)
        return;
    QColor handle = ThemeHelper::currentTheme().hintColor;
    handle.setAlpha(110);
    const QRect rect = subControlRect(control, option, SC_ScrollBarSlider, widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(handle);
    painter->drawRoundedRect(QRectF(rect), 2, 2);
    painter->restore();
}

} // namespace zv
