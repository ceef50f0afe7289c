/*
 * Draws a round avatar inside two translucent rings, with an initial standing in until a picture
 * is there. The constructor fixes the size and the initial, then asks the image cache for the
 * picture; a picture in memory is used at once, any other arrives through a coroutine that stores
 * it and repaints. Painting depends only on whether the stored image is null.
 */
#include "ui/share/year_card_avatar_widget.h"

#include "net/catcher/start_task.h"
#include "net/image/network_image_cache.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace zv {

YearCardAvatarWidget::YearCardAvatarWidget(int size, const QString& url, const QString& name,
                                           const QColor& fill, const QColor& textColor, QWidget* parent)
    : QWidget(parent), m_size(size), m_fill(fill), m_textColor(textColor)
{
    setObjectName(QStringLiteral("year_card_avatar"));
    // Two rings on each side: a size of 64 gives a widget of 64 + 4 * 6 = 88 pixels.
    setFixedSize(size + 4 * kRing, size + 4 * kRing);
    const QString trimmed = name.trimmed();
    // A character outside the basic plane takes two code units, so both are kept; half a pair
    // would not draw. A blank name leaves the initial empty.
    if (!trimmed.isEmpty())
        m_initial = trimmed.left(trimmed.at(0).isHighSurrogate() ? 2 : 1).toUpper();
    if (NetworkImageCache::isFetchable(url))
        load(url);
}

void YearCardAvatarWidget::load(const QString& url)
{
    // Counted in device pixels so the picture stays sharp: 64 at a ratio of 2 asks for 128.
    const int decodeWidth = int(m_size * devicePixelRatioF());
    if (const std::optional<QImage> kept = NetworkImageCache::instance().memoryImage(url, decodeWidth)) {
        m_image = *kept;
        return;
    }
    // The widget may be destroyed while the picture loads, so the coroutine checks this guarded
    // pointer after waiting. Everything it needs is passed as a parameter, because parameters live
    // in the coroutine frame while captures would end with the temporary lambda.
    QPointer<YearCardAvatarWidget> self(this);
    startTask([](QPointer<YearCardAvatarWidget> self, QString url, int width) -> QCoro::Task<void> {
        const ImageResult result = co_await NetworkImageCache::instance().getImage(url, width);
        if (!self || !result.isSuccess())
            co_return;
        self->m_image = result.image;
        self->update();
    }(self, url, decodeWidth));
}

void YearCardAvatarWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    const QRectF all(rect());
    QColor outer(Qt::white);
    outer.setAlphaF(0.2);
    painter.setBrush(outer);
    painter.drawEllipse(all);
    QColor inner(Qt::white);
    inner.setAlphaF(0.4);
    painter.setBrush(inner);
    painter.drawEllipse(all.adjusted(kRing, kRing, -kRing, -kRing));
    const QRectF circle = all.adjusted(2 * kRing, 2 * kRing, -2 * kRing, -2 * kRing);
    painter.setBrush(Qt::white);
    painter.drawEllipse(circle);
    if (!m_image.isNull()) {
        QPainterPath clip;
        clip.addEllipse(circle);
        painter.setClipPath(clip);
        // Cover the circle, cut at its edge.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        // Centred, so the overflow is cut equally on both sides: a 200 x 100 picture in a 64
        // circle scales to 128 x 64 and starts 32 pixels left of the circle.
        const QRectF target(circle.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
        painter.drawImage(target, m_image);
        return;
    }
    painter.setBrush(m_fill);
    painter.drawEllipse(circle);
    if (m_initial.isEmpty())
        return;
    QFont font = this->font();
    font.setPixelSize(int(m_size * 0.45));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(m_textColor);
    painter.drawText(circle, Qt::AlignCenter, m_initial);
}

} // namespace zv
