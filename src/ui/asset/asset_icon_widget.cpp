/*
 * Draws an asset's icon from a source the constructor picks once: a local path wins over an
 * address, and with neither the fallback is painted. A network picture is left to a child widget,
 * while local pictures and their fallback are drawn in paintEvent. setKind and setBank store the
 * fallback for this widget and pass it to the child when there is one, so both ways of painting
 * agree.
 */
#include "ui/asset/asset_icon_widget.h"

#include "model/asset.h"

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
    // An empty size has no shape to keep, so the whole box is used. Otherwise a 100 by 50 picture
    // in a 28 by 28 box becomes 28 by 14, with its top left corner at (0, 7).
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
        // The source records what was asked for, not whether it loaded; hasLocalPicture answers
        // that. The suffix test is case-sensitive.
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

// Defined here, where QSvgRenderer is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
AssetIconWidget::~AssetIconWidget() = default;

AssetIconWidget* AssetIconWidget::forAsset(const Asset& asset, QWidget* parent)
{
    auto* icon = new AssetIconWidget(asset.icon.value_or(QString()), QString(), parent);
    icon->setKind(asset.type, asset.stype, colorOf(asset.color));
    return icon;
}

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
        // The target is measured in device-independent units and the source rectangle in the
        // bitmap's own pixels, so high-density pictures keep their shape and are drawn whole.
        painter.drawPixmap(fitted(m_bitmap.deviceIndependentSize(), box), m_bitmap, m_bitmap.rect());
    } else {
        // No picture at all, or one that cannot be read: the same fallback
        // as a network icon that is not there.
        NetworkImageWrapper::paintFallback(painter, box, devicePixelRatioF(), m_fallbackIcon, m_fallbackTint,
                                           NetworkImageWrapper::badgeLetter(m_bankName), m_bankColor, true);
    }
}

void AssetIconWidget::setKind(int type, int stype, const QColor& color)
{
    m_fallbackIcon = iconOfKind(type, stype);
    // Without a colour of its own the kind's glyph takes the accent colour:
    // in the hint grey the kinds of a grid could hardly be told apart.
    m_fallbackTint = color.isValid() ? color : ThemeHelper::currentTheme().scheme.secondary;
    if (m_network)
        m_network->setFallbackIcon(m_fallbackIcon, m_fallbackTint);
    update();
}

void AssetIconWidget::setBank(const QString& name, const QColor& color)
{
    // Trimmed so that an outer blank is not taken for the bank's initial.
    m_bankName = name.trimmed();
    m_bankColor = color;
    m_fallbackIcon = KitIcon::Kind::Bank;
    if (m_network) {
        m_network->setFallbackIcon(KitIcon::Kind::Bank, color);
        m_network->setFallbackBadge(m_bankName, color);
    }
    update();
}

KitIcon::Kind AssetIconWidget::iconOfKind(int type, int stype)
{
    using K = KitIcon::Kind;
    // The subtype is tried first and the type serves when it is not listed: type 1 with subtype 13
    // gives Wallet, type 1 with subtype 0 gives Cash. When neither is known the result is Picture.
    switch (stype) {
    case 11:
        return K::Cash;
    case 12:
        return K::DebitCard;
    case 13:
        return K::Wallet;
    case 41:
        return K::Stocks;
    case 42:
        return K::Funds;
    default:
        break;
    }
    switch (type) {
    case 1:
        return K::Cash;
    case 2:
        return K::CreditCard;
    case 3:
        return K::PrepaidCard;
    case 4:
        return K::Investment;
    case 5:
        return K::DebtLoan;
    default:
        return K::Picture;
    }
}

QColor AssetIconWidget::colorOf(const std::optional<QString>& code)
{
    if (!code)
        return {};
    QString text = code->trimmed();
    if (text.isEmpty())
        return {};
    // "1E88E5" becomes "#1E88E5". The prefix also keeps colour names out, since "red" turns into
    // "#red", which does not parse.
    if (!text.startsWith(QLatin1Char('#')))
        text.prepend(QLatin1Char('#'));
    const QColor color = QColor::fromString(text);
    return color.isValid() ? color : QColor();
}

} // namespace zv
