/*
 * Draws one square, rounded thumbnail and calls back when it is clicked. The constructor finds the
 * picture: a local file is decoded at once, a stored image comes from the memory cache or else
 * from a coroutine that repaints when it arrives. Until then, or if loading fails, the square
 * stays black. Local pictures are shown whole, stored ones fill the square and are cropped.
 */
#include "ui/image/preview_thumbnail.h"

#include "core/responsive.h"
#include "net/catcher/start_task.h"
#include "net/image/network_image_cache.h"
#include "ui/image/image_preview_state.h"

#include <QImageReader>
#include <cmath>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWindow>

namespace zv {

PreviewThumbnail::PreviewThumbnail(FileItemPtr item, int size, bool current, std::function<void()> onTap,
                                   QWidget* parent)
    : QWidget(parent), m_item(std::move(item)), m_current(current), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("previewThumbnail"));
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
    const QWindow* handle = parent && parent->window() ? parent->window()->windowHandle() : nullptr;
    // Decoding targets device pixels, rounded up so the picture is not short of detail: 48 at a
    // ratio of 1.5 gives 72.
    const int pixels = int(std::ceil(size * Responsive::devicePixelRatio(handle)));
    if (!m_item)
        return;
    if (!m_item->path.isEmpty()) {
        QImageReader reader(m_item->path);
        reader.setAutoTransform(true);
        const QSize full = reader.size();
        // Only shrinks: with 72 pixels, 4000 by 3000 is read as 72 by 54, while a smaller picture
        // is read at its own size.
        if (full.isValid() && (full.width() > pixels || full.height() > pixels))
            reader.setScaledSize(full.scaled(pixels, pixels, Qt::KeepAspectRatio));
        m_picture = reader.read();
    } else if (m_item->isUrl()) {
        m_cover = true;
        m_url = ImagePreviewState::buildImageUrl(*m_item, true);
        if (m_url.isEmpty())
            return;
        // The strip is rebuilt on each page change, so a picture already in memory is used
        // directly and shows at the first paint.
        if (auto cached = NetworkImageCache::instance().memoryImage(m_url, pixels)) {
            m_picture = *cached;
            return;
        }
        auto load = [](QPointer<PreviewThumbnail> self, QString url, int pixels) -> QCoro::Task<void> {
            const ImageResult result = co_await NetworkImageCache::instance().getImage(url, pixels);
            // A rebuild may have replaced this thumbnail during the wait; the result is then
            // dropped.
            if (!self || !result.isSuccess())
                co_return;
            self->m_picture = result.image;
            self->update();
        };
        startTask(load(QPointer<PreviewThumbnail>(this), m_url, pixels));
    }
}

void PreviewThumbnail::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    QPainterPath clip;
    clip.addRoundedRect(box, kCorner, kCorner);
    p.setClipPath(clip);
    p.fillRect(box, Qt::black);
    if (!m_picture.isNull()) {
        // In a 48-pixel box a 200 by 100 picture becomes 96 by 48 when covering, with 24 pixels
        // cut off each side by the clip, or 48 by 24 when shown whole.
        const QSizeF scaled =
            QSizeF(m_picture.size())
                .scaled(box.size(), m_cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        p.drawImage(QRectF(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                           scaled.width(), scaled.height()),
                    m_picture);
    }
    if (m_current) {
        p.fillRect(box, QColor(0, 0, 0, kDimAlpha));
        p.setClipping(false);
        QPen pen(Qt::white, kFrameWidth);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A pen stroke is centred on its path, so moving the path in by half the pen width keeps
        // the whole frame inside the widget.
        const double half = kFrameWidth / 2.0;
        p.drawRoundedRect(box.adjusted(half, half, -half, -half), kCorner, kCorner);
    }
}

void PreviewThumbnail::mousePressEvent(QMouseEvent* event)
{
    // QWidget ignores a press by default and passes it to the parent; accepting it keeps the click
    // with this thumbnail.
    event->accept();
}

void PreviewThumbnail::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Releasing outside the square cancels the click. The callback comes last because it may lead
    // to this thumbnail being scheduled for deletion.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

} // namespace zv
