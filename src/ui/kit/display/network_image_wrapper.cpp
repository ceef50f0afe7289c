/*
 * Shows a picture from the resources or the network in a fixed box, with a painted fallback until
 * there is one. The address decides the kind once, at construction, and load() then fills either
 * m_svg or m_image: at once for an asset or an image still in memory, otherwise from a coroutine
 * that waits on NetworkImageCache. paintEvent() looks only at those two members, so a download
 * that fails simply leaves the fallback in place. The setters for the fallback can be called at
 * any time, since they store their values and ask for a repaint.
 */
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
    // The size must be set before load(), which works out the decode width from width() and
    // height().
    setFixedSize(width, height);
    // A picture the kit can draw the subject of falls back to that.
    if (const KitIcon::Kind subject = KitIcon::fromAsset(url); subject != KitIcon::Kind::None)
        m_fallbackIcon = subject;
    load();
}

// Defaulted here rather than in the header, where QSvgRenderer is only declared and the unique_ptr
// could not delete it.
NetworkImageWrapper::~NetworkImageWrapper() = default;

NetworkImageWrapper::Kind NetworkImageWrapper::kindOf(const QString& url)
{
    // The prefix is tested first, so "assets/a.svg" does not count as a network picture. Both
    // tests are case-sensitive and look at the whole address: one ending in ".svg?x=1" is a
    // NetworkImage.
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
        // A hit is there for the first paint, but loaded() is not emitted for it; a caller has to
        // ask isLoaded() after construction as well. A 48x24 box at ratio 2 looks for a decode
        // width of 192.
        if (std::optional<QImage> kept = cache.memoryImage(m_url, decodeWidth)) {
            m_image = *kept;
            return;
        }
    }
    // The box may go before the download ends: the task checks it after each wait.
    startTask(
        [](QPointer<NetworkImageWrapper> self, QString url, Kind kind, int decode) -> QCoro::Task<void> {
            // The lambda captures nothing on purpose: it is gone after the call, while its
            // parameters live on in the coroutine's frame across the waits.
            NetworkImageCache& cache = NetworkImageCache::instance();
            if (kind == Kind::NetworkSvg) {
                const ImageFileResult file = co_await cache.getFile(url);
                // `self` turns null when the box is destroyed during the wait, so it is tested
                // before anything else touches it.
                if (!self || !file.isSuccess())
                    co_return;
                QFile in(*file.filePath);
                if (!in.open(QIODevice::ReadOnly))
                    co_return;
                auto svg = std::make_unique<QSvgRenderer>(in.readAll());
                if (!svg->isValid())
                    co_return;
                // Only a renderer that parsed is handed over, so m_svg stays empty after a broken
                // download.
                self->m_svg = std::move(svg);
            } else {
                const ImageResult image = co_await cache.getImage(url, decode);
                if (!self || !image.isSuccess())
                    co_return;
                self->m_image = image.image;
            }
            self->update();
            // Emitted last, with the picture already stored, so a slot finds isLoaded() true.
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
        // A 40x20 box over a 300x300 image takes a source of 300x150, starting at (0, 75): the cut
        // is equal above and below.
        const QRectF from(
            QPointF((m_image.width() - source.width()) / 2, (m_image.height() - source.height()) / 2),
            source);
        painter.drawImage(box, m_image, from);
    } else {
        // Loading, failed or missing look alike, so a slow network does not
        // make the screen flicker between two fallbacks.
        paintFallback(painter, box, devicePixelRatioF(), m_fallbackIcon, m_fallbackTint, m_fallbackLetter,
                      m_badgeColor, true);
    }
}

void NetworkImageWrapper::setFallbackIcon(KitIcon::Kind kind, const QColor& tint)
{
    m_fallbackIcon = kind;
    m_fallbackTint = tint;
    update();
}

void NetworkImageWrapper::setFallbackBadge(const QString& name, const QColor& color)
{
    // A name without a letter or digit also clears an earlier badge letter, which brings the glyph
    // back.
    m_fallbackLetter = badgeLetter(name);
    m_badgeColor = color;
    update();
}

QString NetworkImageWrapper::badgeLetter(const QString& name)
{
    for (const QChar c : name) {
        if (c.isLetterOrNumber())
            return QString(c).toUpper();
    }
    return {};
}

void NetworkImageWrapper::paintFallback(QPainter& painter, const QRectF& box, qreal dpr, KitIcon::Kind kind,
                                        const QColor& tint, const QString& letter, const QColor& badge,
                                        bool round)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    const double side = std::min(box.width(), box.height());
    const double radius = round ? side / 2 : side / 5;
    painter.save();
    painter.setPen(Qt::NoPen);
    // A letter wins over the glyph. Its disc is a centred square of the shorter side, made a
    // circle by `round`: a side of 40 has radius 20, or 8 when not round.
    if (!letter.isEmpty()) {
        const QRectF disc(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        painter.setBrush(badge.isValid() ? badge : theme.hintColor);
        painter.drawRoundedRect(disc, radius, radius);
        QFont font = painter.font();
        font.setBold(true);
        // setPixelSize() needs a value above 0, which a side under 2 would not give.
        font.setPixelSize(std::max(1, int(side * 0.5)));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(disc, Qt::AlignCenter, letter);
        painter.restore();
        return;
    }
    const QColor ink = tint.isValid() ? tint : theme.hintColor;
    painter.setBrush(withOpacity(ink, 0.12));
    painter.drawRoundedRect(box, std::min(radius, box.height() / 2), std::min(radius, box.height() / 2));
    // A small box gives its glyph more of itself: a row's 24 px icon stays legible.
    const int glyph = std::max(8, int(side * (side < 32 ? 0.75 : 0.6)));
    // A side of 24 gives a glyph of 18 and a side of 40 one of 24; under 8 the glyph stays 8 and
    // reaches past the box.
    const QRectF centre(box.center() - QPointF(glyph / 2.0, glyph / 2.0), QSizeF(glyph, glyph));
    painter.drawPixmap(centre.toRect(), KitIcon::pixmap(kind, ink, glyph, dpr));
    painter.restore();
}

} // namespace zv
