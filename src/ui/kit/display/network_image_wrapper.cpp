#include "ui/kit/display/network_image_wrapper.h"

#include "net/catcher/start_task.h"
#include "net/image/network_image_cache.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/kit_icon.h"
#include "ui/theme/colors.h"
#include "ui/theme/theme_helper.h"

#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <cmath>

namespace zv {

NetworkImageWrapper::NetworkImageWrapper(const QString& url, int width, int height, QWidget* parent)
    : QWidget(parent), m_url(url), m_kind(kindOf(url))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(width, height);
    load();
}

NetworkImageWrapper::~NetworkImageWrapper() = default;

NetworkImageWrapper::Kind NetworkImageWrapper::kindOf(const QString& url)
{
    if (url.startsWith(QLatin1String("assets/")))
        return Kind::Asset;
    if (url.endsWith(QLatin1String(".svg")))
        return Kind::NetworkSvg;
    return Kind::NetworkImage;
}

bool NetworkImageWrapper::isLoaded() const
{
    return (m_svg && m_svg->isValid()) || !m_image.isNull();
}

void NetworkImageWrapper::load()
{
    if (m_kind == Kind::Asset) {
        m_svg = std::make_unique<QSvgRenderer>(SvgPicture::resourcePath(m_url));
        return;
    }
    NetworkImageCache& cache = NetworkImageCache::instance();
    // Covering a box can take more than the box's width of a wide image; twice
    // the longer side serves shapes up to 2:1 sharply without decoding whole photos.
    const int decodeWidth = int(std::ceil(2 * std::max(width(), height()) * devicePixelRatioF()));
    if (m_kind == Kind::NetworkImage) {
        if (std::optional<QImage> kept = cache.memoryImage(m_url, decodeWidth)) {
            m_image = *kept;
            return;
        }
    }
    // The box may go before the download ends: the task checks it after each wait.
    startTask(
        [](QPointer<NetworkImageWrapper> self, QString url, Kind kind, int decode) -> QCoro::Task<void> {
            NetworkImageCache& cache = NetworkImageCache::instance();
            if (kind == Kind::NetworkSvg) {
                const ImageFileResult file = co_await cache.getFile(url);
                if (!self || !file.isSuccess())
                    co_return;
                QFile in(*file.filePath);
                if (!in.open(QIODevice::ReadOnly))
                    co_return;
                auto svg = std::make_unique<QSvgRenderer>(in.readAll());
                if (!svg->isValid())
                    co_return;
                self->m_svg = std::move(svg);
            } else {
                const ImageResult image = co_await cache.getImage(url, decode);
                if (!self || !image.isSuccess())
                    co_return;
                self->m_image = image.image;
            }
            self->update();
            Q_EMIT self->loaded();
        }(QPointer(this), m_url, m_kind, decodeWidth));
}

void NetworkImageWrapper::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    if (m_svg && m_svg->isValid()) {
        SvgPicture::paintCover(painter, *m_svg, box);
    } else if (!m_image.isNull()) {
        // The part of the image with the box's shape, centred.
        const QSizeF source = box.size().scaled(QSizeF(m_image.size()), Qt::KeepAspectRatio);
        const QRectF from(
            QPointF((m_image.width() - source.width()) / 2, (m_image.height() - source.height()) / 2),
            source);
        painter.drawImage(box, m_image, from);
    } else {
        // Loading, failed or missing look alike: a tinted box with a picture
        // glyph, so an icon never leaves a hole and a slow network does not
        // make the screen flicker between two fallbacks.
        const ThemeData& theme = ThemeHelper::currentTheme();
        const double radius = std::min(box.width(), box.height()) / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(theme.hintColor, 0.12));
        painter.drawRoundedRect(box, radius, radius);
        const int glyph = std::max(8, int(std::min(box.width(), box.height()) * 0.6));
        const QRectF centre(box.center() - QPointF(glyph / 2.0, glyph / 2.0), QSizeF(glyph, glyph));
        painter.drawPixmap(centre.toRect(), KitIcon::pixmap(KitIcon::Kind::Picture, theme.hintColor, glyph,
                                                            devicePixelRatioF()));
    }
}

} // namespace zv
