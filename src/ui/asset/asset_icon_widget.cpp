#include "ui/asset/asset_icon_widget.h"

#include "ui/kit/display/network_image_wrapper.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/kit_icon.h"
#include "ui/theme/colors.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <QSvgRenderer>

namespace zv {

namespace {

/// The largest rectangle of `size`'s shape centred inside `box`.
QRectF fitted(const QSizeF& size, const QRectF& box)
{
    if (size.isEmpty())
        return box;
    const QSizeF scaled = size.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
}

} // namespace

AssetIconWidget::AssetIconWidget(const QString& iconUrl, const QString& localPath, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AssetIconWidget"));
    setFixedSize(kSize, kSize);
    setAttribute(Qt::WA_TranslucentBackground);
    if (!localPath.isEmpty()) {
        const QString resource = SvgPicture::resourcePath(localPath);
        if (localPath.endsWith(QLatin1String(".svg"))) {
            m_source = Source::LocalSvg;
            m_svg = std::make_unique<QSvgRenderer>(resource);
        } else {
            m_source = Source::LocalBitmap;
            m_bitmap = QPixmap(resource);
        }
    } else if (!iconUrl.isEmpty()) {
        m_source = Source::Network;
        m_network = new NetworkImageWrapper(iconUrl, kSize, kSize, this);
    }
}

AssetIconWidget::~AssetIconWidget() = default;

bool AssetIconWidget::hasLocalPicture() const
{
    return (m_svg && m_svg->isValid()) || !m_bitmap.isNull();
}

void AssetIconWidget::paintEvent(QPaintEvent*)
{
    // The network box paints itself, its fallback included.
    if (m_source == Source::Network)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    if (m_svg && m_svg->isValid()) {
        m_svg->render(&painter, fitted(m_svg->defaultSize(), box));
    } else if (!m_bitmap.isNull()) {
        painter.drawPixmap(fitted(m_bitmap.deviceIndependentSize(), box), m_bitmap, m_bitmap.rect());
    } else {
        // No picture at all, or one that cannot be read: the same glyph on a
        // tinted circle as a network icon that is not there.
        const ThemeData& theme = ThemeHelper::currentTheme();
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(theme.hintColor, 0.12));
        painter.drawEllipse(box);
        const int glyph = int(kSize * 0.6);
        const QRectF centre(box.center() - QPointF(glyph / 2.0, glyph / 2.0), QSizeF(glyph, glyph));
        painter.drawPixmap(centre.toRect(), KitIcon::pixmap(KitIcon::Kind::Picture, theme.hintColor, glyph,
                                                            devicePixelRatioF()));
    }
}

} // namespace zv
