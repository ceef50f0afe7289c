/*
 * Loads one image at construction and paints it fitted to the widget, enlarged by m_scale and
 * shifted by m_offset. A local file is decoded on the spot, while a stored one goes through a
 * coroutine that first fetches the file, for its progress and error text, and then asks the cache
 * for the decoded picture. Zooming, panning and resizing all go through clampOffset(), which
 * limits the shift to the part of the image that overhangs the widget.
 */
#include "ui/image/preview_image_view.h"

#include "core/image_host_config.h"
#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "net/image/network_image_cache.h"
#include "ui/image/image_preview_state.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QImageReader>
#include <algorithm>
#include <QPainter>
#include <QPointer>

namespace zv {

namespace {

/// Images wider than this are decoded smaller: the viewer never needs more.
constexpr int kMaxDecodeWidth = 4096;

// The size is read before decoding, so a large photo is scaled while it is read: 8192 by 6000
// becomes 4096 by 3000. The 64-bit product avoids overflow for very tall images, and a very wide
// one keeps at least one row. The limit applies to the stored width, before auto-transform turns
// the picture.
QImage decodeLocal(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && size.width() > kMaxDecodeWidth)
        reader.setScaledSize(
            QSize(kMaxDecodeWidth, std::max(1, int(qint64(size.height()) * kMaxDecodeWidth / size.width()))));
    return reader.read();
}

} // namespace

PreviewImageView::PreviewImageView(FileItemPtr item, QWidget* parent)
    : QWidget(parent), m_item(std::move(item))
{
    setObjectName(QStringLiteral("previewImage"));
    // Mouse events fall through to the viewer, which tells clicks, swipes and pans apart.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner = new ActivityIndicator(kSpinnerSize, Qt::white, this);
    m_spinner->hide();
    m_message = new PlainLabel(this);
    m_message->setObjectName(QStringLiteral("previewMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    applyTextStyle(m_message, buildHintTextStyle(ThemeHelper::currentTheme().hintColor));
    m_message->hide();
    load();
}

void PreviewImageView::load()
{
    if (!m_item) {
        m_state = State::None;
    } else if (!m_item->path.isEmpty()) {
        // A local path wins even when the item also has a stored address.
        m_state = State::Local;
        m_image = decodeLocal(m_item->path);
    } else if (m_item->isUrl()) {
        const QString url = ImagePreviewState::buildImageUrl(*m_item);
        // Created before the download starts, so loadLog() has something to show while the image
        // is still loading.
        m_log = std::make_shared<ImageLoadLog>(ImageHostConfig::getImageHost(), url);
        m_state = State::Loading;
        m_spinner->show();
        // The lambda captures nothing and takes all it needs as parameters, which are kept in the
        // coroutine frame. The lambda object itself is gone once load() returns, while the
        // coroutine may still be waiting.
        auto run = [](QPointer<PreviewImageView> self, QString url,
                      std::shared_ptr<ImageLoadLog> log) -> QCoro::Task<void> {
            NetworkImageCache& cache = NetworkImageCache::instance();
            // Made apart from the co_await: GCC 12 destroys a temporary
            // argument inside a co_await expression twice.
            QCoro::Task<ImageFileResult> fetch =
                cache.getFile(url, [log](std::optional<qint64> total, qint64 received) {
                    // The callback shares ownership of the log, so progress can still be written
                    // after the view is destroyed.
                    log->addProgress(total, received);
                });
            const ImageFileResult file = co_await std::move(fetch);
            // The view can be destroyed during a wait, so it is checked after each co_await before
            // being touched.
            if (!self)
                co_return;
            QString message;
            QImage image;
            if (!file.isSuccess()) {
                message = file.error;
            } else {
                const ImageResult decoded = co_await cache.getImage(url, kMaxDecodeWidth);
                if (!self)
                    co_return;
                image = decoded.image;
            }
            self->m_spinner->hide();
            // Covers both a failed download and a file that yields no picture; the second has no
            // message, so only the general error text shows.
            if (image.isNull()) {
                self->m_state = State::Failed;
                QString text = S::common_load_error();
                if (!message.isEmpty())
                    text += QStringLiteral("\n\n") + message;
                self->m_message->setText(text);
                self->m_message->show();
            } else {
                self->m_state = State::Loaded;
                self->m_image = image;
            }
            self->update();
        };
        startTask(run(QPointer<PreviewImageView>(this), url, m_log));
    } else {
        m_state = State::None;
        m_message->setText(QStringLiteral("NONE"));
        m_message->show();
    }
    update();
}

void PreviewImageView::setScale(double scale)
{
    m_scale = std::clamp(scale, kMinScale, kMaxScale);
    if (m_scale <= kMinScale)
        m_offset = {};
    // Runs with the new scale, because zooming out narrows the range the offset may have.
    clampOffset();
    update();
}

void PreviewImageView::panBy(const QPointF& delta)
{
    m_offset += delta;
    clampOffset();
    update();
}

QRectF PreviewImageView::fittedRect() const
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return {};
    // A 2000 by 1000 image in an 800 by 600 widget fits as 800 by 400; at scale 2 it is 1600 by
    // 800, centred on the widget's centre plus the offset.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QSizeF zoomed = fitted * m_scale;
    const QPointF centre = QRectF(rect()).center() + m_offset;
    return {centre.x() - zoomed.width() / 2, centre.y() - zoomed.height() / 2, zoomed.width(),
            zoomed.height()};
}

void PreviewImageView::clampOffset()
{
    if (m_image.isNull())
        return;
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * m_scale;
    // Half the overhang on each axis: 1600 by 800 in 800 by 600 allows 400 sideways and 100 up or
    // down. An axis that fits gets 0 and stays centred.
    const double maxX = std::max(0.0, (fitted.width() - width()) / 2);
    const double maxY = std::max(0.0, (fitted.height() - height()) / 2);
    m_offset.setX(std::clamp(m_offset.x(), -maxX, maxX));
    m_offset.setY(std::clamp(m_offset.y(), -maxY, maxY));
}

void PreviewImageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_spinner->move((width() - kSpinnerSize) / 2, (height() - kSpinnerSize) / 2);
    m_message->setGeometry(rect().adjusted(24, 0, -24, 0));
    // The limits depend on the widget's size, so an offset valid before the resize may now be too
    // large.
    clampOffset();
}

void PreviewImageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // While loading or after a failure only the black ground is painted; the spinner or message is
    // a child widget on top.
    if (m_image.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(fittedRect(), m_image);
}

} // namespace zv
