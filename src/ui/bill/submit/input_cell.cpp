/*
 * Draws one keypad key and tells a tap from a long press. A left press starts a single-shot timer
 * when the key has a long-press callback. If the timer fires first, longPress() runs the callback
 * and sets m_longPressed, which makes the release handler swallow the tap. Otherwise the release
 * stops the timer and the base class emits clicked(), which runs onTap.
 */
#include "ui/bill/submit/input_cell.h"

#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zv {

InputCell::InputCell(Params params, QWidget* parent) : QAbstractButton(parent), m_params(std::move(params))
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // Only the base class uses this copy; paintEvent() draws m_params.text, so a later setText()
    // would not change the key's look.
    setText(m_params.text);
    setObjectName(QStringLiteral("calc_key_%1").arg(m_params.index));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(kLongPressMs);
    connect(&m_longPressTimer, &QTimer::timeout, this, &InputCell::longPress);
    // Taps go through clicked(), so a click() from code runs onTap too.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_params.onTap)
            m_params.onTap(m_params.index);
    });
}

void InputCell::setTextColor(const QColor& color)
{
    m_params.textColor = color;
    update();
}

void InputCell::longPress()
{
    if (!m_params.onLongPress || !isEnabled())
        return;
    // Set before the callback runs, so the release that follows is already marked as no tap.
    m_longPressed = true;
    m_params.onLongPress(m_params.index);
}

QSize InputCell::sizeHint() const
{
    return {72, 40};
}

QSize InputCell::minimumSizeHint() const
{
    return {24, 24};
}

void InputCell::mousePressEvent(QMouseEvent* event)
{
    // Clears a mark left by an earlier long press whose release never came, which would otherwise
    // swallow this tap.
    m_longPressed = false;
    if (m_params.onLongPress && event->button() == Qt::LeftButton)
        m_longPressTimer.start();
    QAbstractButton::mousePressEvent(event);
}

void InputCell::mouseReleaseEvent(QMouseEvent* event)
{
    // Stopped first, so a release before kLongPressMs stays a plain tap.
    m_longPressTimer.stop();
    if (m_longPressed) {
        // The long press was the action; the release is no tap.
        m_longPressed = false;
        // The base handler is skipped to keep clicked() from firing, so the pressed state has to
        // be cleared by hand.
        setDown(false);
        event->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void InputCell::changeEvent(QEvent* event)
{
    // A key disabled while held must not fire its long press later.
    if (event->type() == QEvent::EnabledChange)
        m_longPressTimer.stop();
    QAbstractButton::changeEvent(event);
}

void InputCell::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Pressed wins over hover, and a disabled key gets no hover shade.
    QColor bg = theme.cardColor;
    if (isDown())
        bg = theme.dividerColor;
    else if (underMouse() && isEnabled())
        bg = bg.darker(104);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kCorner, kCorner);
    p.fillPath(path, bg);

    // The disabled colour wins even over a text colour set for the key; an invalid QColor means
    // none was set.
    const QColor color = !isEnabled()          ? theme.hintColor
                         : m_params.textColor.isValid() ? m_params.textColor
                                                        : theme.bodyLarge.color;
    if (m_params.icon != Icon::None) {
        // A box of 24 by 24 in the middle: on a 72 by 40 key it starts at (24, 8). A key with an
        // icon does not draw its text.
        const QRectF box(QPointF(width() / 2.0 - 12, height() / 2.0 - 12), QSizeF(24, 24));
        paintIcon(p, box, color);
        return;
    }
    QFont f = FontConfigs::font(m_params.fontSize);
    f.setBold(m_params.bold);
    p.setFont(f);
    p.setPen(color);
    p.drawText(rect(), Qt::AlignCenter, m_params.text);
}

void InputCell::paintIcon(QPainter& p, const QRectF& box, const QColor& color) const
{
    QPen pen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    switch (m_params.icon) {
    case Icon::Minus:
        p.drawLine(QPointF(c.x() - 7, c.y()), QPointF(c.x() + 7, c.y()));
        break;
    case Icon::Plus:
        p.drawLine(QPointF(c.x() - 7, c.y()), QPointF(c.x() + 7, c.y()));
        p.drawLine(QPointF(c.x(), c.y() - 7), QPointF(c.x(), c.y() + 7));
        break;
    case Icon::Delete: {
        // A backspace key: a tag pointing left with a cross inside.
        QPainterPath tag;
        tag.moveTo(box.left() + 2, c.y());
        tag.lineTo(box.left() + 8, box.top() + 5);
        tag.lineTo(box.right() - 2, box.top() + 5);
        tag.lineTo(box.right() - 2, box.bottom() - 5);
        tag.lineTo(box.left() + 8, box.bottom() - 5);
        tag.closeSubpath();
        p.drawPath(tag);
        // The tag's body runs from 8 to 22 in the 24-wide box, so its middle is near 15, not 12;
        // the cross moves right to match.
        const QPointF x(c.x() + 2.5, c.y());
        p.drawLine(x + QPointF(-3.5, -3.5), x + QPointF(3.5, 3.5));
        p.drawLine(x + QPointF(-3.5, 3.5), x + QPointF(3.5, -3.5));
        break;
    }
    case Icon::None:
        break;
    }
}

} // namespace zv
