/*
 * Draws a flat push button by itself: QPushButton supplies the click and the pressed state, while
 * `paintEvent` paints shade, icon and title as one centred group without calling the base.
 */
#include "ui/asset/detail/asset_detail_entry_button2.h"

#include "ui/theme/theme_helper.h"

#include <QPainter>

namespace zv {

AssetDetailEntryButton2::AssetDetailEntryButton2(const QString& title, const QIcon& icon,
                                                 std::function<void()> onTap, const CornerRadii& shape,
                                                 QWidget* parent)
    : QPushButton(icon, title, parent), m_shape(shape)
{
    setObjectName(QStringLiteral("AssetDetailEntryButton2"));
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(18, 18));
    setMinimumSize(32, 46);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // An empty callback is left unconnected, since calling an empty `std::function` throws.
    if (onTap)
        connect(this, &QPushButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

void AssetDetailEntryButton2::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) {
        QColor shade = theme.scheme.onSurface;
        shade.setAlphaF(0.08);
        p.fillPath(m_shape.path(rect()), shade);
    }
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(text());
    const int iconSide = icon().isNull() ? 0 : 18;
    const int gap = iconSide > 0 ? 4 : 0;
    // At width 100 with a 38 wide title the group is 18 + 4 + 38 = 60 and starts at 20. The cap
    // keeps `x` from going negative: at width 60 a title of 100 starts the group at 0 and is
    // elided to the 38 left.
    const int total = qMin(width(), iconSide + gap + textWidth);
    int x = (width() - total) / 2;
    if (iconSide > 0) {
        icon().paint(&p, QRect(x, (height() - iconSide) / 2, iconSide, iconSide));
        x += iconSide + gap;
    }
    p.setPen(theme.scheme.onSurface);
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
               fm.elidedText(text(), Qt::ElideRight, width() - x));
}

} // namespace zv
