#include "ui/category/category_icon_view.h"

#include "core/shared_functions.h"
#include "ui/category/category_item.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/kit_icon.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QPainter>

namespace zv {

namespace {

constexpr double kIconBadgeShare = 0.4;

// The badge is a ready-made picture: a grid shows dozens of them.
QPixmap badgePicture(int size, const QColor& card, const std::optional<QColor>& mark, qreal dpr)
{
    QPixmap out(QSize(size, size) * dpr);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(card);
    p.drawEllipse(QRectF(0, 0, size, size));
    const int inner = std::max(1, size - 2);
    const QColor color = mark.value_or(ThemeHelper::currentTheme().scheme.secondary);
    p.drawPixmap(1, 1, KitIcon::pixmap(KitIcon::Kind::More, color, inner, dpr));
    return out;
}

} // namespace

CategoryIconView::CategoryIconView(const QString& label, const QString& icon,
                                   const CategoryIconViewOptions& options, QWidget* parent)
    : QWidget(parent), m_placeHolder(getCategoryFirstChar(label))
{
    setObjectName(QStringLiteral("category_icon_view"));
    setFixedSize(options.iconSize, options.iconSize);
    m_background = options.withBg ? getCategoryIconBgColor(options.isSelected, options.selectedColor)
                                  : QColor(Qt::transparent);
    CircleImageOptions circle;
    circle.placeHolder = m_placeHolder;
    m_circle = buildCircleImage(options.iconSize, m_background, icon, getCategoryIconColor(options.isSelected),
                                circle, this);
    m_circle->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_circle->move(0, 0);
    if (options.withSub) {
        const ThemeData& theme = ThemeHelper::currentTheme();
        const int size = std::max(6, int(options.iconSize * kIconBadgeShare));
        std::optional<QColor> mark = theme.hintColor;
        if (options.isSelected)
            mark = options.selectedColor;
        auto* badge = new QLabel(this);
        badge->setObjectName(QStringLiteral("category_cell_badge"));
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        badge->setFixedSize(size, size);
        badge->setPixmap(badgePicture(size, theme.cardColor, mark, devicePixelRatioF()));
        badge->move(options.iconSize - size, options.iconSize - size);
        badge->raise();
        m_badge = badge;
    }
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace zv
