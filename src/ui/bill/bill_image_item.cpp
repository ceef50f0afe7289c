/*
 * Shows one bill picture as a rounded square thumbnail. The constructor turns the image name into
 * an address and starts the load, which either delivers at once from the memory cache or later
 * from a coroutine. Delivery stores the image and asks for a repaint; until then, or for good when
 * there is no address or the fetch fails, painting shows a tinted placeholder.
 */
#include "ui/bill/bill_image_item.h"

#include "model/bill.h"
#include "net/catcher/start_task.h"
#include "net/image/network_image_cache.h"
#include "ui/theme/theme_helper.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace zv {

BillImageItem::BillImageItem(const QString& imageName, double size, double radius, int index, double marginRight,
                             std::function<void(int)> onTap, QWidget* parent)
    : QWidget(parent), m_url(thumbUrl(imageName)), m_size(int(size)), m_radius(radius), m_index(index),
      m_marginRight(int(marginRight)), m_decode(int(size * devicePixelRatioF())), m_onTap(std::move(onTap))
{
    // The margin is part of the widget's width but not of the picture: size 40 with margin 2 gives
    // a widget of 42 by 40.
    setFixedSize(m_size + m_marginRight, m_size);
    // Each thumbnail repaints on its own, not with the list around it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    if (m_url) {
        // On a memory hit the callback runs before the constructor returns, so the first paint
        // already has the image.
        load(this, *m_url, m_decode, [this](const QImage& image) {
            m_image = image;
            update();
        });
    }
}

std::optional<QString> BillImageItem::thumbUrl(const QString& imageName)
{
    const std::optional<QString> url = Bill::getImageUrls(imageName, true);
    if (!url || !NetworkImageCache::isFetchable(*url))
        return std::nullopt;
    return url;
}

void BillImageItem::load(QObject* receiver, const QString& url, int decode,
                         std::function<void(const QImage&)> done)
{
    NetworkImageCache& cache = NetworkImageCache::instance();
    if (const std::optional<QImage> image = cache.memoryImage(url, decode)) {
        done(*image);
        return;
    }
    // The coroutine takes its data as parameters, not captures: parameters are copied into its
    // frame and survive the wait, while the lambda object itself is gone by then.
    startTask([](QPointer<QObject> guard, QString url, int decode,
                 std::function<void(const QImage&)> done) -> QCoro::Task<void> {
        const ImageResult image = co_await NetworkImageCache::instance().getImage(url, decode);
        // The receiver may have been destroyed during the wait, so it is checked before the
        // callback touches it. A failed fetch ends silently.
        if (!guard || !image.isSuccess())
            co_return;
        done(image.image);
    }(QPointer<QObject>(receiver), url, decode, std::move(done)));
}

QSize BillImageItem::sizeHint() const
{
    return {m_size + m_marginRight, m_size};
}

void BillImageItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, m_size, m_size);
    QPainterPath clip;
    clip.addRoundedRect(box, m_radius, m_radius);
    if (m_image.isNull()) {
        QColor c = ThemeHelper::currentTheme().hintColor;
        c.setAlphaF(0.25);
        p.fillPath(clip, c);
        return;
    }
    p.setClipPath(clip);
    // Finds the largest centred square of the image, so it fills the box without distortion: a 200
    // by 100 image gives a 100 by 100 source starting at x 50, y 0.
    const QSizeF source = box.size().scaled(QSizeF(m_image.size()), Qt::KeepAspectRatio);
    const QRectF from(QPointF((m_image.width() - source.width()) / 2, (m_image.height() - source.height()) / 2),
                      source);
    p.drawImage(box, m_image, from);
}

void BillImageItem::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the picture itself reacts, not the margin to its right.
    if (m_onTap && event->button() == Qt::LeftButton && QRect(0, 0, m_size, m_size).contains(event->position().toPoint()))
        m_onTap(m_index);
}

} // namespace zv
