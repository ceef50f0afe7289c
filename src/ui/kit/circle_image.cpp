#include "ui/kit/circle_image.h"

#include "core/responsive.h"
#include "ui/theme/colors.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace zv {

namespace {
// Built on first use and shared by all circle images; an empty function means that no loader is
// installed.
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
    // A background or tint given from the theme is the new theme's after a change.
    new ThemeChangeWatcher(this, [this] {
        // The result overwrites the stored colour, so the next theme change starts from the colour
        // now shown and not from the one first given.
        m_background = m_themedBackground ? m_themedBackground() : followedColour(m_background, false);
        m_color = m_themedColor ? m_themedColor() : followedColour(m_color, true);
        update();
    });
    // Hidden from accessibility: the row around it says what it is.
    setAccessibleName(QString());
    // An icon wins over an address in paintEvent, so with an icon nothing is fetched.
    if (!options.iconData && !url.isEmpty() && loader()) {
        // An avatar fills the whole circle and is decoded in device pixels: size 80 at a ratio of
        // 2 asks for 160.
        const int decode = options.avatar ? int(size * Responsive::devicePixelRatio(windowHandle())) : size;
        // The callback holds a bare `this`; passing the widget as context too is what keeps a late
        // answer from reaching a destroyed one. It may also run right here, before the constructor
        // returns.
        loader()(url, decode, this, [this](const QPixmap& pm) { setPixmap(pm); });
    }
}

void CircleImage::setPixmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    update();
}

void CircleImage::setThemedColours(std::function<QColor()> background, std::function<QColor()> color)
{
    m_themedBackground = std::move(background);
    m_themedColor = std::move(color);
    // Asked at once, so the new colour shows without waiting for a theme change.
    if (m_themedBackground)
        m_background = m_themedBackground();
    if (m_themedColor)
        m_color = m_themedColor();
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
    // For a size of 40 the inner square is 24 wide and starts at 8, 8.
    const double inner = m_size * 0.6;
    const QRectF centre((m_size - inner) / 2, (m_size - inner) / 2, inner, inner);
    if (m_options.iconData) {
        p.drawPixmap(centre.toRect(),
                     KitIcon::pixmap(*m_options.iconData, m_color, int(inner), devicePixelRatioF()));
        return;
    }
    // Without its image (no address, not loaded yet, or failed) the circle
    // shows the placeholder letter, else a glyph: never an empty hole.
    if (m_url.isEmpty() || m_pixmap.isNull()) {
        if (m_options.avatar) {
            const ThemeData& theme = ThemeHelper::currentTheme();
            p.fillPath(circle, withOpacity(theme.hintColor, 0.15));
            // Head and shoulders, drawn straight on the circle.
            p.setPen(Qt::NoPen);
            p.setBrush(theme.hintColor);
            p.drawEllipse(QPointF(box.center().x(), m_size * 0.38), m_size * 0.16, m_size * 0.16);
            QPainterPath shoulders;
            shoulders.addEllipse(QPointF(box.center().x(), m_size * 0.86), m_size * 0.3, m_size * 0.22);
            // The shoulders reach below the widget (at size 80 their ellipse ends at 86.4), so
            // they are cut to the circle.
            p.fillPath(shoulders.intersected(circle), theme.hintColor);
            return;
        }
        const QString letter = m_options.placeHolder.value_or(QString());
        if (letter.trimmed().isEmpty()) {
            // The address itself may name a kit glyph; the picture glyph stands in when it does
            // not.
            const KitIcon::Kind subject = KitIcon::fromAsset(m_url);
            p.drawPixmap(centre.toRect(),
                         KitIcon::pixmap(subject != KitIcon::Kind::None ? subject : KitIcon::Kind::Picture,
                                         m_color, int(inner), devicePixelRatioF()));
            return;
        }
        QFont f = font();
        f.setWeight(QFont::ExtraBold);
        // Kept at 1 or more because Qt refuses a pixel size of 0.
        f.setPixelSize(std::max(1, int(m_size * 0.45)));
        p.setFont(f);
        p.setPen(m_color);
        p.drawText(box, Qt::AlignCenter, letter);
        return;
    }
    if (m_options.avatar) {
        p.setClipPath(circle);
        p.drawPixmap(box.toRect(), m_pixmap);
        return;
    }
    // Scaled to device pixels and then marked with the ratio, so 24 logical pixels at a ratio of 2
    // hold 48 real ones and stay sharp. The scaled copy takes the tint; m_pixmap stays as loaded
    // for later paints.
    QPixmap tinted = m_pixmap.scaled(centre.size().toSize() * devicePixelRatioF(), Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation);
    tinted.setDevicePixelRatio(devicePixelRatioF());
    {
        // SourceIn keeps the image's alpha and replaces its colour. The block ends this painter
        // before the pixmap is drawn below.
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
    // The tint can stay unset because no avatar branch of paintEvent reads it.
    return new CircleImage(80, Qt::transparent, url, QColor(), CircleImageOptions{.avatar = true}, parent);
}

} // namespace zv
