/*
 * Paints and measures a navigation row by hand, on top of `QAbstractButton`, which supplies the
 * click and keyboard handling. The drawer flag is fixed at construction and picks the sizes and
 * colour rules; selection and hover change later and only ask for a repaint. The size hints and
 * the painting use the same padding, icon size and gap, so a change to one must be made in the
 * other. Colours are read from the current theme at each paint and are not stored.
 */
#include "ui/home/leftside/left_side_item_widget.h"

#include "ui/kit/display/svg_picture.h"
#include "ui/theme/theme_helper.h"

#include <QEnterEvent>
#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>

namespace zv {

namespace {

constexpr int kRailHeight = 40;
constexpr int kDrawerHeight = 52;
constexpr int kRailPadding = 12;
constexpr int kDrawerPadding = 16;
constexpr int kRailGap = 8;
// A list row leaves 32 between its leading part and its title.
constexpr int kDrawerGap = 32;

QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

const ThemeData& theme()
{
    return ThemeHelper::currentTheme();
}

} // namespace

LeftSideItemWidget::LeftSideItemWidget(const QString& title, const QString& key, bool selected, bool drawer,
                                       const QString& iconPath, OnTap onTap, QWidget* parent)
    : QAbstractButton(parent), m_title(title), m_key(key), m_selected(selected), m_drawer(drawer),
      m_iconPath(iconPath), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("nav_") + key);
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    // The Tab key can reach the item but a click does not focus it, so the focus ring stays away
    // from mouse users.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // `clicked` also comes from the keyboard, so both ways of activating the item end in the
    // callback, which may be empty.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap(m_key);
    });
}

void LeftSideItemWidget::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QColor LeftSideItemWidget::backgroundColor() const
{
    // The rail form ignores hover. A selected drawer row has no background until the pointer is
    // over it; until then only its title colour marks it.
    const QColor accent = theme().scheme.secondary;
    if (!m_drawer)
        return m_selected ? withAlpha(accent, 0.10) : theme().cardColor;
    if (!m_hovered)
        return Qt::transparent;
    return m_selected ? withAlpha(accent, 0.12) : withAlpha(theme().scheme.onSurface, 0.04);
}

QColor LeftSideItemWidget::iconColor() const
{
    if (!m_drawer && m_selected)
        return theme().scheme.secondary;
    return theme().hintColor;
}

QColor LeftSideItemWidget::titleColor() const
{
    if (m_selected)
        return theme().scheme.secondary;
    return theme().scheme.onSurface;
}

int LeftSideItemWidget::iconSize() const
{
    if (m_drawer)
        return kDrawerIconSize;
    // Title letters of 20 pixels give an icon of 20, while letters of 12 leave it at 14.
    return std::max(kRailIconSize, QFontInfo(font()).pixelSize());
}

QSize LeftSideItemWidget::sizeHint() const
{
    const int padding = m_drawer ? kDrawerPadding : kRailPadding;
    const int gap = m_drawer ? kDrawerGap : kRailGap;
    // For a title 60 wide and a 14 icon, the rail form asks for 2 * 12 + 14 + 8 + 60 = 106; the
    // drawer form, with its 18 icon, for 2 * 16 + 18 + 32 + 60 = 142.
    const int w = 2 * padding + iconSize() + gap + fontMetrics().horizontalAdvance(m_title);
    return {w, m_drawer ? kDrawerHeight : kRailHeight};
}

QSize LeftSideItemWidget::minimumSizeHint() const
{
    // The title is left out, so a layout may squeeze the item down to its icon and padding; the
    // painting then elides the title.
    return {iconSize() + 2 * (m_drawer ? kDrawerPadding : kRailPadding), sizeHint().height()};
}

QPixmap LeftSideItemWidget::icon() const
{
    const int size = iconSize();
    const qreal dpr = devicePixelRatioF();
    // Vector icons are rendered in the icon colour; other pictures keep their own colours whatever
    // the selection.
    if (m_iconPath.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return SvgPicture::render(m_iconPath, QSize(size, size), dpr, iconColor());
    QPixmap bitmap(SvgPicture::resourcePath(m_iconPath));
    if (bitmap.isNull())
        return bitmap;
    // Scaled to device pixels and then marked with the ratio, so it stays sharp: 18 at a ratio of
    // 1.5 is 27 pixels, still laid out as 18.
    bitmap = bitmap.scaledToWidth(int(size * dpr), Qt::SmoothTransformation);
    bitmap.setDevicePixelRatio(dpr);
    return bitmap;
}

void LeftSideItemWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const QColor bg = backgroundColor();
    if (bg.alpha() > 0) {
        QPainterPath path;
        path.addRoundedRect(box, m_drawer ? 0 : 8, m_drawer ? 0 : 8);
        p.fillPath(path, bg);
    }
    const int padding = m_drawer ? kDrawerPadding : kRailPadding;
    const int size = iconSize();
    const QPixmap pm = icon();
    const int iconTop = (height() - size) / 2;
    if (!pm.isNull())
        p.drawPixmap(QRect(padding, iconTop, size, size), pm);
    const int textLeft = padding + size + (m_drawer ? kDrawerGap : kRailGap);
    // In a rail item 100 wide with a 14 icon, the text starts at 12 + 14 + 8 = 34 and gets 100 -
    // 34 - 12 = 54. The lower bound of 0 covers items too narrow for any text.
    const QRect textBox(textLeft, 0, std::max(0, width() - textLeft - padding), height());
    p.setPen(titleColor());
    p.setFont(font());
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(m_title, Qt::ElideRight, textBox.width()));
    if (hasFocus()) {
        p.setPen(QPen(withAlpha(theme().scheme.secondary, 0.6), 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset centres the 1-wide pen inside the edge pixels; on the bare edge
        // half of the line would be clipped.
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
}

void LeftSideItemWidget::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void LeftSideItemWidget::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace zv
