/*
 * Answers a scroll bar's paint events from a stored pixmap. keep() attaches one object per bar as
 * its child and event filter; on a paint, the filter describes the bar in a style option, turns
 * that into a key and has the style draw again only when the key differs from the stored one. The
 * pixmap is then copied to the bar. While the bar is hovered or pressed the event passes through
 * to it.
 */
#include "ui/kit/display/scroll_bar_image.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

namespace zv {

ScrollBarImage* ScrollBarImage::keep(QScrollBar* bar)
{
    if (!bar)
        return nullptr;
    // The child itself marks a bar as handled, so a second call returns it instead of installing
    // another filter.
    if (auto* kept = bar->findChild<ScrollBarImage*>(QString(), Qt::FindDirectChildrenOnly))
        return kept;
    return new ScrollBarImage(bar);
}

void ScrollBarImage::keepBars(QAbstractScrollArea* area)
{
    if (!area)
        return;
    keep(area->verticalScrollBar());
    keep(area->horizontalScrollBar());
}

ScrollBarImage::ScrollBarImage(QScrollBar* bar) : QObject(bar), m_bar(bar)
{
    bar->installEventFilter(this);
}

bool ScrollBarImage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_bar || event->type() != QEvent::Paint)
        return false;
    // The lit part under the pointer or the pressed one is the bar's own
    // to know: it draws itself then, and the image is made anew after.
    if (m_bar->underMouse() || m_bar->isSliderDown()) {
        m_key.clear();
        return false;
    }
    paint();
    // Stops the event here; otherwise the bar's own paintEvent() would draw over the copied image.
    return true;
}

void ScrollBarImage::optionOf(QStyleOptionSlider& option) const
{
    // As the bar describes itself to its style when nothing is hovered or
    // pressed.
    option.initFrom(m_bar);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = m_bar->orientation();
    option.minimum = m_bar->minimum();
    option.maximum = m_bar->maximum();
    option.sliderPosition = m_bar->sliderPosition();
    option.sliderValue = m_bar->value();
    option.singleStep = m_bar->singleStep();
    option.pageStep = m_bar->pageStep();
    option.upsideDown = m_bar->invertedAppearance();
    if (option.orientation == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
}

QString ScrollBarImage::keyOf(const QStyleOptionSlider& option) const
{
    // Whatever changes the drawing has to be in this key, or an old image stays up. Each arg()
    // fills the lowest marker left, so the calls must keep the order of %1 to %15.
    return QStringLiteral("%1x%2@%3 o%4 r%5:%6 p%7 s%8 v%9:%10 u%11 st%12 pal%13 sty%14 dir%15")
        .arg(option.rect.width())
        .arg(option.rect.height())
        .arg(m_bar->devicePixelRatioF())
        .arg(int(option.orientation))
        .arg(option.minimum)
        .arg(option.maximum)
        .arg(option.pageStep)
        .arg(option.singleStep)
        .arg(option.sliderPosition)
        .arg(option.sliderValue)
        .arg(option.upsideDown)
        .arg(int(option.state))
        .arg(option.palette.cacheKey())
        .arg(quintptr(m_bar->style()))
        .arg(int(option.direction));
}

void ScrollBarImage::paint()
{
    QStyleOptionSlider option;
    optionOf(option);
    const QString key = keyOf(option);
    if (key != m_key || m_image.isNull()) {
        ++m_draws;
        const qreal ratio = m_bar->devicePixelRatioF();
        // Sized in device pixels: a 12x300 bar at ratio 1.5 gets 18x450. With the ratio set on the
        // pixmap, the style still draws in the bar's coordinates.
        m_image = QPixmap((QSizeF(m_bar->size()) * ratio).toSize());
        m_image.setDevicePixelRatio(ratio);
        // A new pixmap's content is undefined, and a style need not cover every pixel.
        m_image.fill(Qt::transparent);
        QPainter image(&m_image);
        // The state a painter on the bar itself starts with.
        image.setFont(m_bar->font());
        image.setPen(m_bar->palette().color(m_bar->foregroundRole()));
        image.setBackground(m_bar->palette().brush(m_bar->backgroundRole()));
        m_bar->style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &image, m_bar);
        m_key = key;
    }
    // A painter on a widget works only during its paint event, so paint() may be called from
    // eventFilter() alone.
    QPainter painter(m_bar);
    painter.drawPixmap(0, 0, m_image);
}

} // namespace zv
