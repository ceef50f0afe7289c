/*
 * Draws and drives a switch whose value belongs to its owner. Mouse, keyboard and accessibility
 * actions all end in toggle(), which only calls the callback; the owner answers with setValue(),
 * and that moves the thumb. Painting reads the animated position rather than the value, so the two
 * differ during a slide. Whether a callback is set decides focus, cursor, opacity and the reported
 * accessible state.
 */
#include "ui/kit/option/zv_switch_widget.h"

#include "ui/theme/theme_helper.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace zv {

namespace {

// The iOS switch is 51 × 31 with a 27 thumb; it is shown at 80 %.
constexpr double kScale = 0.8;
// Scaled, the track is 40.8 × 24.8 and the thumb inset 1.6; sizeHint() rounds the widget to 41 ×
// 25.
constexpr double kWidth = 51 * kScale;
constexpr double kHeight = 31 * kScale;
constexpr double kThumbInset = 2 * kScale;
constexpr int kSlideMs = 150;

/// Tells assistive tools that the switch is a check box and whether it is on.
class SwitchAccessible final : public QAccessibleWidget
{
public:
    explicit SwitchAccessible(ZVSwitchWidget* widget) : QAccessibleWidget(widget, QAccessible::CheckBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = sw()->value();
        // Disabled here means having no callback, even if the widget itself is enabled.
        s.disabled = !sw()->isInteractive();
        return s;
    }
    QStringList actionNames() const override
    {
        return sw()->isInteractive() ? QStringList{toggleAction()} : QStringList();
    }
    void doAction(const QString& name) override
    {
        // Press is accepted as a synonym of toggle, for tools that only know how to press.
        if (name == toggleAction() || name == pressAction())
            sw()->toggle();
    }

private:
    ZVSwitchWidget* sw() const { return static_cast<ZVSwitchWidget*>(widget()); }
};

QAccessibleInterface* switchFactory(const QString& className, QObject* object)
{
    // Qt offers objects of other classes to this factory too; null leaves them to the other
    // factories.
    if (className == QLatin1String("zv::ZVSwitchWidget"))
        if (auto* sw = qobject_cast<ZVSwitchWidget*>(object))
            return new SwitchAccessible(sw);
    return nullptr;
}

} // namespace

ZVSwitchWidget::ZVSwitchWidget(bool value, OnChanged onChanged, QWidget* parent)
    : QWidget(parent), m_value(value), m_position(value ? 1 : 0)
{
    // The static initialiser runs once, with the first switch created, so later switches do not
    // install the factory again.
    static const bool accessible = [] {
        QAccessible::installFactory(&switchFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    // Going through the setter gives the focus policy and cursor their first values as well.
    setOnChanged(std::move(onChanged));
}

QSize ZVSwitchWidget::sizeHint() const
{
    return QSizeF(kWidth, kHeight).toSize();
}

void ZVSwitchWidget::setValue(bool value)
{
    if (value == m_value)
        return;
    m_value = value;
    // A switch given its value before it is shown appears in its final place instead of sliding
    // there.
    if (!isVisible()) {
        m_position = value ? 1 : 0;
        update();
        return;
    }
    if (!m_slide) {
        m_slide = new QVariantAnimation(this);
        m_slide->setDuration(kSlideMs);
        m_slide->setEasingCurve(QEasingCurve::InOutCubic);
        connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_position = v.toDouble();
            update();
        });
    }
    m_slide->stop();
    // Starting from the current position avoids a jump when the value flips mid-slide: turned off
    // at 0.4, the thumb runs from 0.4 back to 0. Both ends must be doubles for the animation to
    // interpolate between them.
    m_slide->setStartValue(m_position);
    m_slide->setEndValue(value ? 1.0 : 0.0);
    m_slide->start();
}

void ZVSwitchWidget::setOnChanged(OnChanged onChanged)
{
    m_onChanged = std::move(onChanged);
    setFocusPolicy(m_onChanged ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(m_onChanged ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void ZVSwitchWidget::toggle()
{
    // m_value is left alone, so if the owner does not call setValue() the switch keeps its look.
    if (m_onChanged)
        m_onChanged(!m_value);
}

void ZVSwitchWidget::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isInteractive())
        painter.setOpacity(0.5);

    const QRectF track(0, 0, kWidth, kHeight);
    QColor off = theme.isDark() ? QColor(0x78, 0x78, 0x80, 0x5C) : QColor(0x78, 0x78, 0x80, 0x29);
    const QColor on = theme.scheme.secondary;
    const double t = m_position;
    // Each channel, alpha included, is blended by the thumb position: 0 gives the off colour, 1
    // the theme's secondary, 0.5 the midpoint.
    const QColor trackColor = QColor::fromRgbF(
        off.redF() + (on.redF() - off.redF()) * t, off.greenF() + (on.greenF() - off.greenF()) * t,
        off.blueF() + (on.blueF() - off.blueF()) * t, off.alphaF() + (on.alphaF() - off.alphaF()) * t);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, kHeight / 2, kHeight / 2);

    const double thumb = kHeight - 2 * kThumbInset;
    // The thumb is 24.8 - 3.2 = 21.6 wide, and its left edge travels from 1.6 to 17.6, leaving the
    // same 1.6 gap at the right end.
    const double x = kThumbInset + (kWidth - thumb - 2 * kThumbInset) * t;
    const QRectF thumbRect(x, kThumbInset, thumb, thumb);
    painter.setBrush(QColor(0, 0, 0, 30));
    // The shadow goes first, 0.8 lower, so the white thumb covers all but its lower rim.
    painter.drawEllipse(thumbRect.translated(0, 0.8));
    painter.setBrush(Qt::white);
    painter.drawEllipse(thumbRect);

    if (hasFocus()) {
        QColor ring = theme.scheme.secondary;
        ring.setAlphaF(0.5);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ring, 1));
        // Moving the outline in by half a pixel keeps the 1 wide pen inside the track.
        painter.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), kHeight / 2, kHeight / 2);
    }
}

void ZVSwitchWidget::mousePressEvent(QMouseEvent* event)
{
    // A switch inside a tappable row keeps its click: the row must not act on it too.
    if (event->button() == Qt::LeftButton && isInteractive()) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ZVSwitchWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isInteractive()) {
        // Having accepted the press, the switch gets the release wherever the pointer is; letting
        // go outside cancels the click but still consumes the event.
        if (rect().contains(event->position().toPoint()))
            toggle();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ZVSwitchWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        toggle();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zv
