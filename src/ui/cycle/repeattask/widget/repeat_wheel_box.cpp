/*
 * Wraps a NumberWheel in a box of fixed size and steers it from the keyboard. The wheel is a child
 * with the box as its event filter, so keys that reach the focused wheel pass through eventFilter
 * first and go on to step or typeDigit, which move the wheel with jumpTo. The wheel holds the
 * value and its valueChanged is passed on as the box's own signal; the box itself keeps just the
 * digits typed so far.
 */
#include "ui/cycle/repeattask/widget/repeat_wheel_box.h"

#include "ui/kit/picker/number_wheel.h"
#include "ui/theme/theme_helper.h"

#include <QKeyEvent>
#include <QPainter>

namespace zv {

RepeatWheelBox::RepeatWheelBox(int minValue, int maxValue, int value, int width, int height, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(width, height);
    m_wheel = new NumberWheel(minValue, maxValue, value, width, this);
    // Turning the padded label into a number and back drops leading zeros: "07" shows as "7".
    m_wheel->setLabelFunction([](const QString& padded) { return QString::number(padded.toInt()); });
    m_wheel->setFocusPolicy(Qt::StrongFocus);
    m_wheel->setFocusDecoration(true);
    m_wheel->installEventFilter(this);
    connect(m_wheel, &NumberWheel::valueChanged, this, &RepeatWheelBox::valueChanged);
}

int RepeatWheelBox::value() const
{
    return m_wheel->value();
}

void RepeatWheelBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The wheel is taller than the box: its middle row stays in the middle
    // and the box cuts the rows beyond.
    m_wheel->move((width() - m_wheel->width()) / 2, (height() - m_wheel->height()) / 2);
}

void RepeatWheelBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A parent paints before its children, so the band lies beneath the wheel's rows.
    const double band = NumberWheel::kItemHeight;
    p.fillRect(QRectF(0, (height() - band) / 2.0, width(), band), ThemeHelper::currentTheme().canvasColor);
}

bool RepeatWheelBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_wheel)
        return QWidget::eventFilter(watched, event);
    // Digits typed before the focus left must not join those typed after it returns. The event
    // itself still goes on to the wheel.
    if (event->type() == QEvent::FocusOut)
        m_typed.clear();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    // Up goes to the smaller number and Down to the larger. Returning true keeps the key from the
    // wheel, which would otherwise handle it too.
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_Minus:
        step(-1);
        return true;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_Plus:
        step(1);
        return true;
    default:
        break;
    }
    if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) {
        typeDigit(key->key() - Qt::Key_0);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RepeatWheelBox::typeDigit(int digit)
{
    // With a maximum of 31 the width is 2: "3" then "1" gives 31, and a further "2" would make
    // three digits, so it starts a new number. With a maximum of 12, "1" then "5" makes 15, which
    // is too large, so 5 alone is kept.
    const int width = int(QString::number(m_wheel->maxValue()).size());
    m_typed.append(QChar(u'0' + digit));
    if (m_typed.size() > width || m_typed.toInt() > m_wheel->maxValue())
        m_typed = QString(QChar(u'0' + digit));
    const int typed = m_typed.toInt();
    // A number still too small ("0" on a wheel from 1) waits for the next digit.
    if (typed >= m_wheel->minValue())
        m_wheel->jumpTo(typed);
}

void RepeatWheelBox::step(int direction)
{
    // A step ends the number being typed, so the next digit starts afresh.
    m_typed.clear();
    int next = m_wheel->value() + direction;
    if (next > m_wheel->maxValue())
        next = m_wheel->minValue();
    else if (next < m_wheel->minValue())
        next = m_wheel->maxValue();
    m_wheel->jumpTo(next);
}

} // namespace zv
