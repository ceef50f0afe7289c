#include "ui/kit/circle_image.h"

#include "core/responsive.h"

#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace zv {

namespace {
CircleImage::ImageLoader& loader()
{
    static CircleImage::ImageLoader instance;
    return instance;
}
} // namespace

void CircleImage::setImageLoader(ImageLoader l)
{
    loader() = std::move(l);
}

bool CircleImage::hasImageLoader()
{
    return bool(loader());
}

CircleImage::CircleImage(int size, const QColor& background, const QString& url, const QColor& color,
                         const CircleImageOptions& options, QWidget* parent)
    : QWidget(parent), m_size(size), m_background(background), m_url(url), m_color(color), m_options(options)
{
    setObjectName(QStringLiteral("CircleImage"));
    setFixedSize(size, size);
    // Hidden from accessibility: the row around it says what it is.
    setAccessibleName(QString());
    if (!options.iconData && !url.isEmpty() && loader()) {
        const int decode = options.avatar ? int(size * Responsive::devicePixelRatio(windowHandle())) : size;
        loader()(url, decode, this, [this](const QPixmap& pm) { setPixmap(pm); });
    }
}

void CircleImage::setPixmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    update();
}

void CircleImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, m_size, m_size);
    QPainterPath circle;
    circle.addEllipse(box);
    p.fillPath(circle, m_background);
    const double inner = m_size * 0.6;
    const QRectF centre((m_size - inner) / 2, (m_size - inner) / 2, inner, inner);
    if (m_options.iconData) {
        p.drawPixmap(centre.toRect(),
                     KitIcon::pixmap(*m_options.iconData, m_color, int(inner), devicePixelRatioF()));
        return;
    }
    if (m_url.isEmpty()) {
        QFont f = font();
        f.setWeight(QFont::ExtraBold);
        f.setPixelSize(std::max(1, int(m_size * 0.45)));
        p.setFont(f);
        p.setPen(m_color);
        p.drawText(box, Qt::AlignCenter, m_options.placeHolder.value_or(QString()));
        return;
    }
    if (m_pixmap.isNull())
        return;
    if (m_options.avatar) {
        p.setClipPath(circle);
        p.drawPixmap(box.toRect(), m_pixmap);
        return;
    }
    QPixmap tinted = m_pixmap.scaled(centre.size().toSize() * devicePixelRatioF(), Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation);
    tinted.setDevicePixelRatio(devicePixelRatioF());
    {
        QPainter t(&tinted);
        t.setCompositionMode(QPainter::CompositionMode_SourceIn);
        t.fillRect(tinted.rect(), m_color);
    }
    p.drawPixmap(centre.topLeft(), tinted);
}

CircleImage* buildCircleImage(int size, const QColor& background, const QString& url, const QColor& color,
                              const CircleImageOptions& options, QWidget* parent)
{
    return new CircleImage(size, background, url, color, options, parent);
}

CircleImage* buildAvatarLayout(const QString& url, QWidget* parent)
{
    return new CircleImage(80, Qt::transparent, url, QColor(), CircleImageOptions{.avatar = true}, parent);
}

} // namespace zv
