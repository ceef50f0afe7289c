/*
 * Draws and turns an endless strip of rows on which the values repeat lap after lap. Two states
 * are kept apart: m_value is the chosen number and changes at once, while m_position is the drawn
 * place in rows, moved by the glide animation or a drag. Row 0 carries the minimum, and valueAt()
 * folds any row, negative ones too, back into the range. Clicks and wheel notches go through
 * stepBy(), which starts a glide and then reports; a drag moves m_position directly and reports as
 * rows cross the middle.
 */
#include "ui/kit/picker/number_wheel.h"

#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

/// A press that moves less than this is a click on a row, not a drag.
constexpr double kDragThreshold = 4;
/// Room around the middle value's text on its focus patch.
constexpr double kPatchInsetH = 4;
constexpr double kPatchInsetV = 2;
constexpr double kPatchRadius = 4;

// Rounds towards minus infinity where C++ division rounds towards zero. Rows above the start are
// negative: with 12 values, row -1 gives lap -1 here and remainder 11 in floorMod, which is the
// maximum.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

qint64 floorMod(qint64 a, qint64 b)
{
    return a - floorDiv(a, b) * b;
}

} // namespace

// Raising the maximum to at least the minimum keeps the clamp valid and count() at 1 or more, so
// the lap divisions never divide by zero. The clamp reads m_min and m_max, which must stay
// declared before m_value.
NumberWheel::NumberWheel(int minValue, int maxValue, int value, int itemWidth, QWidget* parent)
    : QWidget(parent), m_min(minValue), m_max(std::max(minValue, maxValue)),
      m_value(std::clamp(value, m_min, m_max)), m_glide(new QVariantAnimation(this))
{
    m_position = m_value - m_min;
    setFixedSize(itemWidth, kItemHeight * kVisibleItems);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_glide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_position = v.toDouble();
        update();
    });
}

void NumberWheel::setRange(int minValue, int maxValue)
{
    maxValue = std::max(minValue, maxValue);
    if (minValue == m_min && maxValue == m_max)
        return;
    stopGlide();
    // The lap has to be taken with the old count, before the bounds change. Going from 1..31 to
    // 1..28 with 31 at row 61, the lap is 1, the value becomes 28 and the new row is 1 * 28 + 27 =
    // 55.
    const qint64 lap = floorDiv(centredIndex(), count());
    m_min = minValue;
    m_max = maxValue;
    m_value = std::clamp(m_value, m_min, m_max);
    m_position = double(lap * count() + (m_value - m_min));
    update();
}

void NumberWheel::setValue(int value)
{
    value = std::clamp(value, m_min, m_max);
    if (value == m_value)
        return;
    m_value = value;
    // A running glide counts as already finished: the way is measured from its end row, not from
    // the row passing by.
    const double settled = isGliding() ? m_glide->endValue().toDouble() : m_position;
    const qint64 from = std::llround(settled);
    // The forward distance, turned backwards when it exceeds half a lap. In 1..12, going from 12
    // to 1 gives -11, folded to 1 row forward; from 1 to 12 gives 11, which becomes -1. Exactly
    // half a lap goes forward.
    qint64 diff = floorMod(qint64(value) - valueAt(from), count());
    if (diff > count() / 2)
        diff -= count();
    glideTo(double(from + diff));
}

void NumberWheel::jumpTo(int value)
{
    value = std::clamp(value, m_min, m_max);
    const double settled = isGliding() ? m_glide->endValue().toDouble() : m_position;
    const qint64 lap = floorDiv(std::llround(settled), count());
    // In 1..12 this turns from 12 back to 1 over 11 rows, where setValue() would take one row
    // forward.
    glideTo(double(lap * count() + (value - m_min)));
    reportIfChanged(value);
}

void NumberWheel::setLabelFunction(LabelFunction label)
{
    m_label = std::move(label);
    update();
}

QString NumberWheel::paddedText(int value) const
{
    const int width = int(QString::number(m_max).size());
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString NumberWheel::label(int value) const
{
    const QString padded = paddedText(value);
    return m_label ? m_label(padded) : padded;
}

void NumberWheel::setItemAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void NumberWheel::setFocusDecoration(bool on)
{
    m_focusDecoration = on;
    update();
}

bool NumberWheel::focusNextControl()
{
    focusNextPrevChild(true);
    // Asking the window where the focus ended up also gives false when the chain leads back to
    // this same wheel.
    return window()->focusWidget() != this;
}

bool NumberWheel::isGliding() const
{
    return m_glide->state() == QAbstractAnimation::Running;
}

QSize NumberWheel::sizeHint() const
{
    return size();
}

int NumberWheel::valueAt(qint64 index) const
{
    return m_min + int(floorMod(index, count()));
}

qint64 NumberWheel::centredIndex() const
{
    return std::llround(m_position);
}

void NumberWheel::stepBy(qint64 rows)
{
    // Counting from the end of a running glide lets quick notches add up: two during one glide
    // move two rows in all.
    const double settled = isGliding() ? m_glide->endValue().toDouble() : m_position;
    const qint64 target = std::llround(settled) + rows;
    glideTo(double(target));
    reportIfChanged(valueAt(target));
}

void NumberWheel::glideTo(double position)
{
    m_glide->stop();
    const double distance = std::abs(position - m_position);
    // A hidden wheel takes its new position without animation, as does one already there.
    if (!isVisible() || distance < 1e-6) {
        m_position = position;
        update();
        return;
    }
    // One row takes 175 ms; from 12 rows on the time stays at 450 ms.
    m_glide->setDuration(int(std::min(450.0, 150.0 + 25.0 * distance)));
    m_glide->setStartValue(m_position);
    m_glide->setEndValue(position);
    m_glide->start();
}

void NumberWheel::stopGlide()
{
    m_glide->stop();
}

void NumberWheel::reportIfChanged(int value)
{
    if (value == m_value)
        return;
    // Stored before the signal, so a slot that reads value() sees the new number and one that
    // passes it back to setValue() returns early.
    m_value = value;
    Q_EMIT valueChanged(value);
}

void NumberWheel::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setClipRect(rect());
    const QFont font = FontConfigs::font(kFontSize);
    p.setFont(font);
    const QFontMetricsF metrics(font);

    // The window's focus widget is compared instead of hasFocus(), so the patch stays while the
    // window is inactive.
    const bool decorate = m_focusDecoration && window()->focusWidget() == this;
    const double mid = height() / 2.0;
    const qint64 centred = centredIndex();
    // Between two rows, parts of six are visible, so the loop reaches past the five on both sides
    // and the clip cuts the rest.
    const qint64 first = qint64(std::floor(m_position)) - kVisibleItems / 2 - 1;
    const qint64 last = qint64(std::ceil(m_position)) + kVisibleItems / 2 + 1;
    for (qint64 i = first; i <= last; ++i) {
        const double y = mid + (double(i) - m_position) * kItemHeight;
        const QRectF row(0, y - kItemHeight / 2.0, width(), kItemHeight);
        const QString text = label(valueAt(i));
        if (i == centred && decorate) {
            const QSizeF patchSize(metrics.horizontalAdvance(text) + 2 * kPatchInsetH,
                                   metrics.height() + 2 * kPatchInsetV);
            const QRectF patch = QStyle::alignedRect(layoutDirection(), m_alignment | Qt::AlignVCenter,
                                                     patchSize.toSize(), row.toAlignedRect());
            QPainterPath path;
            path.addRoundedRect(patch, kPatchRadius, kPatchRadius);
            p.fillPath(path, theme.scheme.secondary);
            p.setPen(theme.scheme.onSecondary);
            p.drawText(patch, Qt::AlignCenter, text);
            continue;
        }
        p.setPen(i == centred ? theme.bodyMedium.color : theme.hintColor);
        // Keep clear of the patch insets so a value does not shift when the
        // wheel gains the focus.
        p.drawText(row.adjusted(kPatchInsetH, 0, -kPatchInsetH, 0), int(m_alignment | Qt::AlignVCenter),
                   text);
    }
}

void NumberWheel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_pressY = event->position().y();
    event->accept();
}

void NumberWheel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const double y = event->position().y();
    if (!m_dragging) {
        if (std::abs(y - m_pressY) < kDragThreshold)
            return;
        // The drag takes the wheel from wherever it is drawn, also in the
        // middle of a glide.
        stopGlide();
        m_dragging = true;
        // Restarting from the current point keeps the strip from jumping by the distance spent on
        // the threshold.
        m_pressY = y;
        m_pressPosition = m_position;
    }
    // Pulling down by 42 pixels goes back one row. From row 5, 22 pixels give about 4.48, so row 4
    // is already reported during the drag.
    m_position = m_pressPosition - (y - m_pressY) / kItemHeight;
    update();
    reportIfChanged(valueAt(centredIndex()));
}

void NumberWheel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        // Only the drawing settles here; the moves have already reported the nearest row.
        glideTo(double(centredIndex()));
        return;
    }
    // The middle of the 210 pixel height is 105, so a click at y = 150 gives 45 / 42, rounded to
    // one row down.
    const qint64 rows = std::llround((event->position().y() - height() / 2.0) / kItemHeight);
    if (rows != 0)
        stepBy(rows);
}

void NumberWheel::wheelEvent(QWheelEvent* event)
{
    // Accepted even during a drag, so the turn does not scroll a surrounding page.
    event->accept();
    if (m_dragging)
        return;
    // Turning the wheel towards the user shows the next larger number, as
    // scrolling a list down shows the rows below.
    m_wheelRemainder += event->angleDelta().y();
    const int notches = m_wheelRemainder / QWheelEvent::DefaultDeltasPerStep;
    // Small touchpad deltas collect until they fill a step of 120: three of 50 make one notch and
    // leave 30. The division truncates towards zero, so both directions behave alike.
    m_wheelRemainder -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0)
        stepBy(-notches);
}

void NumberWheel::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The focus patch depends on the focus, so gaining or losing it needs a repaint.
    update();
}

void NumberWheel::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

} // namespace zv
