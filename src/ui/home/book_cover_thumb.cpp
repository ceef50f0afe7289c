#include "ui/home/book_cover_thumb.h"

#include "core/responsive.h"
#include "net/catcher/start_task.h"
#include "net/image/network_image_cache.h"
#include "ui/book/default_book_cover.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <cmath>
#include <utility>

namespace zv {

BookCoverThumb::BookCoverThumb(const QString& cover, bool plain, QWidget* parent)
    : QWidget(parent), m_cover(cover), m_plain(plain)
{
    setFixedSize(kSize, kSize);
    setAttribute(Qt::WA_TranslucentBackground);
    if (!m_plain)
        load();
}

int BookCoverThumb::decodeWidth() const
{
    return int(std::floor(kSize * Responsive::devicePixelRatio(devicePixelRatioF())));
}

void BookCoverThumb::load()
{
    NetworkImageCache& cache = NetworkImageCache::instance();
    const int decode = decodeWidth();
    if (std::optional<QImage> kept = cache.memoryImage(m_cover, decode)) {
        m_image = *kept;
        return;
    }
    // A cover that must come from the network waits for the thumb's first
    // paint: setting up the connection costs the window's first frame a few
    // milliseconds at start-up, and the image could not be in that frame anyway.
    if (!cache.cachedFile(m_cover) && !m_painted) {
        m_downloadPending = true;
        return;
    }
    // The entry is rebuilt on account and book changes: a thumb gone before
    // its image arrives is skipped.
    startTask([](QPointer<BookCoverThumb> self, QString url, int width) -> QCoro::Task<void> {
        const ImageResult image = co_await NetworkImageCache::instance().getImage(url, width);
        if (!self || !image.isSuccess())
            co_return;
        self->m_image = image.image;
        self->update();
        Q_EMIT self->loaded();
    }(QPointer(this), m_cover, decode));
}

void BookCoverThumb::paintEvent(QPaintEvent*)
{
    m_painted = true;
    if (std::exchange(m_downloadPending, false))
        QTimer::singleShot(0, this, &BookCoverThumb::load);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    QPainterPath shape;
    shape.addRoundedRect(box, kCorner, kCorner);
    if (m_plain) {
        painter.fillPath(shape, QColor::fromRgba(kPlainColor));
        return;
    }
    painter.setClipPath(shape);
    if (m_image.isNull()) {
        paintDefaultBookCover(painter, box);
        return;
    }
    // The centred part of the image with the square's shape.
    const QSizeF source = box.size().scaled(QSizeF(m_image.size()), Qt::KeepAspectRatio);
    const QRectF from(
        QPointF((m_image.width() - source.width()) / 2, (m_image.height() - source.height()) / 2), source);
    painter.drawImage(box, m_image, from);
}

} // namespace zv
