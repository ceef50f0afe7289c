#include "ui/kit/picker/custom_time_picker.h"

#include "ui/kit/picker/number_wheel.h"
#include "ui/kit/picker/wheel_labels.h"

#include <QKeyEvent>

#include <optional>

namespace zv {

namespace {

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;

/// The digit of a digit key of the main keyboard or the numeric pad (both
/// arrive as Key_0 to Key_9, the pad's with the keypad modifier).
std::optional<int> digitOf(const QKeyEvent& key)
{
    if (key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9)
        return key.key() - Qt::Key_0;
    return std::nullopt;
}

} // namespace

CustomTimePicker::CustomTimePicker(const QDateTime& initTime, std::function<void(const QDateTime&)> onChanged,
                                   std::function<void()> onSubmit, QWidget* parent)
    : WheelPickerFrame(parent), m_date(initTime), m_onChanged(std::move(onChanged)),
      m_onSubmit(std::move(onSubmit))
{
    const QTime t = m_date.time();
    m_hour = new NumberWheel(0, kHourLimit - 1, t.hour(), kItemWidth, this);
    m_hour->setObjectName(QStringLiteral("hourWheel"));
    m_hour->setItemAlignment(Qt::AlignRight);
    m_hour->setLabelFunction(&WheelLabels::hour);
    m_minute = new NumberWheel(0, kMinuteLimit - 1, t.minute(), kItemWidth, this);
    m_minute->setObjectName(QStringLiteral("minuteWheel"));
    m_minute->setItemAlignment(Qt::AlignLeft);
    m_minute->setLabelFunction(&WheelLabels::minute);
    for (NumberWheel* w : {m_hour, m_minute}) {
        w->setFocusPolicy(Qt::StrongFocus);
        w->setFocusDecoration(true);
        w->installEventFilter(this);
        addWheel(w);
    }
    setTabOrder(m_hour, m_minute);

    connect(m_hour, &NumberWheel::valueChanged, this, [this](int v) { onWheelChanged(Field::Hour, v); });
    connect(m_minute, &NumberWheel::valueChanged, this, [this](int v) { onWheelChanged(Field::Minute, v); });
}

void CustomTimePicker::showEvent(QShowEvent* event)
{
    WheelPickerFrame::showEvent(event);
    if (m_focusAsked)
        return;
    m_focusAsked = true;
    // Both wheels ask; the hour wheel asks first and wins, unless a control
    // around the picker already holds the focus. A sheet or window that
    // holds it itself is no such control.
    const QWidget* holder = window()->focusWidget();
    if (!holder || !holder->isVisible() || holder->isAncestorOf(this))
        m_hour->setFocus(Qt::OtherFocusReason);
}

bool CustomTimePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_hour && watched != m_minute)
        return WheelPickerFrame::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress)
        onInput(watched == m_hour ? Field::Hour : Field::Minute, *static_cast<QKeyEvent*>(event));
    // No key reaching a wheel goes on to the controls around the picker (a
    // sheet would otherwise close on Escape or confirm on Enter twice).
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
           WheelPickerFrame::eventFilter(watched, event);
}

void CustomTimePicker::onInput(Field focused, const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (focused == Field::Minute)
            moveFocusTo(Field::Hour);
        else if (m_hour->focusNextControl())
            clearBuffers();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_onSubmit)
            m_onSubmit();
        return;
    case Qt::Key_Tab:
        if (wheel(focused)->focusNextControl())
            clearBuffers();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_Up:
    case Qt::Key_Minus:
        step(focused, -1);
        return;
    case Qt::Key_PageDown:
    case Qt::Key_Down:
    case Qt::Key_Plus:
        step(focused, 1);
        return;
    default:
        break;
    }
    const std::optional<int> digit = digitOf(key);
    if (!digit)
        return;
    if (focused == Field::Hour) {
        if (m_hourBuffer.size() < 2) {
            checkInput(Field::Hour, *digit);
        } else {
            moveFocusTo(Field::Minute);
            checkInput(Field::Minute, *digit);
        }
        return;
    }
    if (m_minuteBuffer.size() >= 2)
        m_minuteBuffer.clear();
    checkInput(Field::Minute, *digit);
}

void CustomTimePicker::checkInput(Field field, int digit)
{
    QString& buffer = field == Field::Hour ? m_hourBuffer : m_minuteBuffer;
    const int limit = field == Field::Hour ? kHourLimit : kMinuteLimit;
    buffer.append(QChar(u'0' + digit));
    const int candidate = buffer.size() == 2 ? buffer.toInt() : buffer.left(1).toInt();
    int value = candidate;
    if (candidate >= limit) {
        buffer = QString(QChar(u'0' + digit));
        value = digit;
    }
    const QTime t = m_date.time();
    m_date.setTime(field == Field::Hour ? QTime(value, t.minute(), t.second())
                                        : QTime(t.hour(), value, t.second()));
    // The wheel reports the change (second 0, onChanged) unless it already
    // showed that number.
    wheel(field)->jumpTo(value);
}

void CustomTimePicker::step(Field field, int direction)
{
    // On the full date-time, so a step across midnight moves the day too.
    m_date = m_date.addSecs(qint64(direction) * (field == Field::Hour ? kSecondsPerHour : kSecondsPerMinute));
    const QTime t = m_date.time();
    wheel(field)->jumpTo(field == Field::Hour ? t.hour() : t.minute());
}

void CustomTimePicker::moveFocusTo(Field field)
{
    NumberWheel* target = wheel(field);
    if (window()->focusWidget() == target)
        return;
    target->setFocus(Qt::OtherFocusReason);
    clearBuffers();
}

void CustomTimePicker::clearBuffers()
{
    m_hourBuffer.clear();
    m_minuteBuffer.clear();
}

void CustomTimePicker::onWheelChanged(Field field, int value)
{
    const QTime t = m_date.time();
    m_date =
        QDateTime(m_date.date(), field == Field::Hour ? QTime(value, t.minute()) : QTime(t.hour(), value));
    m_hour->setValue(m_date.time().hour());
    m_minute->setValue(m_date.time().minute());
    if (m_onChanged)
        m_onChanged(m_date);
}

NumberWheel* CustomTimePicker::wheel(Field field) const
{
    return field == Field::Hour ? m_hour : m_minute;
}

} // namespace zv
