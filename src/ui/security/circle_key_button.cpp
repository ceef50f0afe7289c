/*
 * Draws a round key and limits clicks to its circle. A key shows its picture when it has an asset
 * path, else its text; both use the same foreground colour, faded when the key is disabled.
 * Pictures are recoloured at each paint, so they follow the theme.
 */
#include "ui/security/circle_key_button.h"

#include "ui/kit/display/svg_picture.h"
#include "ui/theme/theme_helper.h"

#include <QImage>
#include <QPainter>

namespace zv {

CircleKeyButton::CircleKeyButton(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    setText(text);
    setFixedSize(kDiameter, kDiameter);
    // Keeps keyboard focus where it is when a key is clicked.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPointSize(24);
    f.setWeight(QFont::Medium);
    setFont(f);
}

CircleKeyButton* CircleKeyButton::withPicture(const QString& assetPath, QWidget* parent)
{
    auto* key = new CircleKeyButton(QString(), parent);
    key->m_assetPath = assetPath;
    return key;
}

QSize CircleKeyButton::sizeHint() const
{
    return {kDiameter, kDiameter};
}

bool CircleKeyButton::hitButton(const QPoint& pos) const
{
    const QPointF centre = QRectF(rect()).center();
    const double radius = std::min(width(), height()) / 2.0;
    // Measures from the pixel's middle. In a 68 pixel key the corner (0, 0) is 33.5 off on both
    // axes, and 2244.5 exceeds 34 * 34 = 1156, so it misses; (34, 0) gives 1122.5 and hits.
    const QPointF d = QPointF(pos) + QPointF(0.5, 0.5) - centre;
    return d.x() * d.x() + d.y() * d.y() <= radius * radius;
}

QPixmap CircleKeyButton::picture(const QColor& color) const
{
    const qreal dpr = devicePixelRatioF();
    const QSize size(kIconSize, kIconSize);
    if (m_assetPath.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
        return SvgPicture::render(m_assetPath, size, dpr, color);
    QImage image(SvgPicture::resourcePath(m_assetPath));
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                .scaled(size * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&image);
    // SourceIn keeps the picture's alpha and replaces its colour, so only the shape of the PNG
    // matters.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), color);
    p.end();
    QPixmap out = QPixmap::fromImage(image);
    // The image was scaled to device pixels; at a ratio of 2 its 56 pixels count as 28 again.
    out.setDevicePixelRatio(dpr);
    return out;
}

void CircleKeyButton::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half the pen's width, so the outline is not cut off at the widget's edge.
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor outline = theme.hintColor;
    outline.setAlphaF(0.5);
    if (isDown()) {
        QColor pressed = theme.hintColor;
        pressed.setAlphaF(0.18);
        p.setBrush(pressed);
    } else {
        p.setBrush(Qt::NoBrush);
    }
    p.setPen(QPen(outline, 1));
    p.drawEllipse(circle);

    QColor fg = theme.bodyLarge.color.isValid() ? theme.bodyLarge.color : palette().color(QPalette::WindowText);
    if (!isEnabled())
        fg.setAlphaF(0.35);
    if (!m_assetPath.isEmpty()) {
        const QPixmap pic = picture(fg);
        const QSizeF logical = pic.deviceIndependentSize();
        p.drawPixmap(QPointF((width() - logical.width()) / 2, (height() - logical.height()) / 2), pic);
        return;
    }
    p.setPen(fg);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace zv
