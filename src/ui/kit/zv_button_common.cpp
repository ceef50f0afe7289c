/*
 * Paints a filled, rounded button with an optional icon before its text. The colours are settled
 * once in the constructor and kept in `m_bg` and `m_fg`, which the theme watcher renews;
 * `sizeHint` and `paintEvent` both count the icon and its gap, so the two must change together.
 */
#include "ui/kit/zv_button_common.h"

#include "ui/kit/corner_radii.h"
#include "ui/theme/colors.h"
#include "ui/theme/theme_helper.h"
#include "ui/theme/theme_change_watcher.h"

#include <QPainter>

namespace zv {

namespace {
constexpr int kIcon = 18;
constexpr int kGap = 4;
} // namespace

ZVButtonCommon::ZVButtonCommon(const QString& text, std::function<void()> onPressed,
                               const ZVButtonCommonOptions& options, QWidget* parent)
    : AbsZVButton(text, std::move(onPressed), false, parent), m_kind(options.icon)
{
    setObjectName(QStringLiteral("ZVButtonCommon"));
    const ThemeData& t = ThemeHelper::currentTheme();
    m_bg = options.bgColor.value_or(t.scheme.secondary);
    m_fg = options.textColor.value_or(t.scheme.onSecondary);
    new ThemeChangeWatcher(this, [this] {
        // The members hold plain colours, whether given or taken from the theme, so both kinds
        // pass through `followedColour` before the repaint.
        m_bg = followedColour(m_bg, false);
        m_fg = followedColour(m_fg, true);
        update();
    });
}

QSize ZVButtonCommon::sizeHint() const
{
    const QFontMetrics fm(font());
    // A text 60 wide with an icon asks for 60 + 32 + 22 = 114. A font 20 high needs 32, so the
    // floor of 36 applies.
    return {fm.horizontalAdvance(text()) + 32 + (m_kind ? kIcon + kGap : 0), std::max(36, fm.height() + 12)};
}

void ZVButtonCommon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = CornerRadii::all(8).path(QRectF(rect()));
    p.fillPath(shape, isEnabled() ? m_bg : withOpacity(m_bg, 0.38));
    // Black at 31 of 255, about 12 %, darkens the fill while the button is held down.
    if (isDown())
        p.fillPath(shape, QColor(0, 0, 0, 0x1F));
    const QFontMetrics fm(font());
    const int textW = fm.horizontalAdvance(text());
    const int total = textW + (m_kind ? kIcon + kGap : 0);
    // Centres icon and text as one block: with a width of 120 and a total of 82 the icon starts at
    // 19 and the text at 41. The `min` keeps `x` from going negative, so content that is too wide
    // starts at the left edge.
    int x = (width() - std::min(total, width())) / 2;
    if (m_kind) {
        p.drawPixmap(x, (height() - kIcon) / 2, KitIcon::pixmap(*m_kind, m_fg, kIcon, devicePixelRatioF()));
        x += kIcon + kGap;
    }
    p.setPen(m_fg);
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace zv
