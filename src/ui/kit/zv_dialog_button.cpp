/*
 * Draws a flat button by hand and gives it the size its label needs. The constructor stores the
 * two colours and connects the tap; painting then combines those colours with the pressed, hover
 * and focus state read from Qt. A theme change swaps the stored colours and repaints.
 */
#include "ui/kit/zv_dialog_button.h"
#include "ui/theme/theme_change_watcher.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

namespace zv {

namespace {
constexpr int kPadH = 16;
constexpr int kPadV = 6;
constexpr int kCorner = 8;
constexpr int kMinHeight = 36;
} // namespace

ZVDialogButton::ZVDialogButton(const QString& text, const QColor& background, const QColor& labelColor,
                               std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), m_background(background), m_labelColor(labelColor)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // Qt repaints on enter and leave only with this attribute; the hover shade in paintEvent()
    // depends on it.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // An empty action is not connected, since calling an empty std::function throws.
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    // Colours given from the theme (the cancel button's hint tint) are the
    // new theme's after a change; a brand or warning colour stays.
    new ThemeChangeWatcher(this, [this] {
        m_background = followedColour(m_background, false);
        m_labelColor = followedColour(m_labelColor, true);
        update();
    });
}

QSize ZVDialogButton::sizeHint() const
{
    // A font height of 18 gives 18 + 12 = 30, raised to 36; a height of 28 gives 40.
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text()) + 2 * kPadH, std::max(kMinHeight, fm.height() + 2 * kPadV)};
}

QSize ZVDialogButton::minimumSizeHint() const
{
    return sizeHint();
}

void ZVDialogButton::focusInEvent(QFocusEvent* event)
{
    // The ring marks keyboard focus only, not a click.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void ZVDialogButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kCorner, kCorner);
    p.fillPath(path, m_background);
    // Pressed wins over hover, so the two black shades never add up. The label is drawn after them
    // and keeps its full colour.
    if (isDown())
        p.fillPath(path, QColor(0, 0, 0, 0x1F));
    else if (underMouse())
        p.fillPath(path, QColor(0, 0, 0, 0x0A));
    if (hasFocus() && m_keyboardFocus)
        p.strokePath(path, QPen(m_labelColor, 1));
    p.setPen(m_labelColor);
    p.drawText(rect().adjusted(kPadH, kPadV, -kPadH, -kPadV), Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace zv
