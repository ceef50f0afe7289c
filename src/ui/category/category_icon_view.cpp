/*
 * Builds a category icon from a themed circle and an optional badge laid over it. The circle takes
 * functions for its colours and the badge a repaint function, so both follow a theme change
 * without the widget being rebuilt. The selection and sizes are fixed at construction, and mouse
 * events pass through to whatever holds the icon.
 */
#include "ui/category/category_icon_view.h"

#include "core/shared_functions.h"
#include "ui/category/category_item.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/kit_icon.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QPainter>

namespace zv {

namespace {

constexpr double kIconBadgeShare = 0.4;

// The badge is a ready-made picture: a grid shows dozens of them.
QPixmap badgePicture(int size, const QColor& card, const std::optional<QColor>& mark, qreal dpr)
{
    // Sized in device pixels, then given the ratio so that painting goes on in logical ones: size
    // 13 at ratio 2 gives a 26 by 26 picture that still measures 13.
    QPixmap out(QSize(size, size) * dpr);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(card);
    p.drawEllipse(QRectF(0, 0, size, size));
    // One pixel is left free on each side, so the card colour shows as a rim around the mark: a
    // badge of 13 holds a mark of 11.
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
    // The circle's tint and the icon's colour are picked per theme, not
    // taken from one theme colour: both are picked again on a change.
    const auto background = [options] {
        return options.withBg ? getCategoryIconBgColor(options.isSelected, options.selectedColor)
                              : QColor(Qt::transparent);
    };
    const bool selected = options.isSelected;
    m_background = background();
    CircleImageOptions circle;
    circle.placeHolder = m_placeHolder;
    m_circle = buildCircleImage(options.iconSize, m_background, icon, getCategoryIconColor(selected), circle, this);
    m_circle->setThemedColours(background, [selected] { return getCategoryIconColor(selected); });
    m_circle->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_circle->move(0, 0);
    if (options.withSub) {
        // The share is cut to whole pixels: 34 * 0.4 = 13.6 gives 13. For an icon of 10 the result
        // would be 4, so the lower bound of 6 applies.
        const int size = std::max(6, int(options.iconSize * kIconBadgeShare));
        auto* badge = new QLabel(this);
        badge->setObjectName(QStringLiteral("category_cell_badge"));
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        badge->setFixedSize(size, size);
        const auto paintBadge = [badge, size, selected, selectedColor = options.selectedColor] {
            const ThemeData& theme = ThemeHelper::currentTheme();
            // A selected icon without a colour of its own leaves the mark empty, and the picture
            // then falls back to the secondary colour.
            const std::optional<QColor> mark = selected ? selectedColor : std::optional(theme.hintColor);
            badge->setPixmap(badgePicture(size, theme.cardColor, mark, badge->devicePixelRatioF()));
        };
        paintBadge();
        // The picture is drawn once in a theme's colours: drawn again in the new one's.
        new ThemeChangeWatcher(badge, paintBadge);
        // Flush with the bottom-right corner: for 34 and 13 the badge starts at 21 in both
        // directions.
        badge->move(options.iconSize - size, options.iconSize - size);
        badge->raise();
        m_badge = badge;
    }
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace zv
