/*
 * Draws a chooser cell whose selected state is the button's own checked flag, while disabled and
 * current are fixed at construction. A tap runs the callback but leaves the checked flag alone,
 * since nextCheckState() is empty; the owner moves the selection through setSelected().
 * labelColor() and paintEvent() derive the look from these flags and from the theme current at the
 * time of the call.
 */
#include "ui/kit/picker/zv_date_picker_item_widget.h"

#include "ui/kit/display/exclude_semantics.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <QPainterPath>

namespace zv {

namespace {

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

ZVDatePickerItemWidget::ZVDatePickerItemWidget(const Params& params, std::function<void()> onTap,
                                               QWidget* parent)
    : QAbstractButton(parent), m_disabled(params.isDisabled), m_current(params.isCurrent)
{
    setText(params.text);
    setCheckable(true);
    setChecked(params.isSelected);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the cell when the pointer enters or leaves, which the underMouse() fill in
    // paintEvent() depends on.
    setAttribute(Qt::WA_Hover);
    if (m_disabled) {
        setEnabled(false);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        excludeSemantics(this);
    } else if (onTap) {
        // Connected only for a non-empty onTap, as calling an empty std::function throws.
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    }
}

void ZVDatePickerItemWidget::setSelected(bool selected)
{
    if (selected == isChecked())
        return;
    setChecked(selected);
    update();
}

// The order of the tests sets the priority: selected beats disabled, and disabled beats current,
// so a cell that is both disabled and current stays faint.
QColor ZVDatePickerItemWidget::labelColor() const
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    if (isChecked())
        return theme.scheme.secondary;
    if (m_disabled)
        return withAlpha(theme.scheme.onSurface, 0.38);
    if (m_current)
        return theme.scheme.secondary;
    return withAlpha(theme.scheme.onSurface, 0.87);
}

QSize ZVDatePickerItemWidget::sizeHint() const
{
    // Measured in bold even when the cell is not selected, so that selecting it does not change
    // its width hint. The 16 leaves 8 pixels on each side of the label.
    QFont f = font();
    f.setBold(true);
    return {QFontMetrics(f).horizontalAdvance(text()) + 16, kHeight};
}

QSize ZVDatePickerItemWidget::minimumSizeHint() const
{
    return sizeHint();
}

void ZVDatePickerItemWidget::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side centres the 1-pixel border on the outermost pixels, so it is
    // not cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 8, 8);
    if (isChecked()) {
        painter.fillPath(shape, withAlpha(theme.scheme.secondary, 0.3));
        painter.setPen(QPen(theme.scheme.secondary, 1));
        painter.drawPath(shape);
    } else if (isDown()) {
        // Ink feedback of a press.
        painter.fillPath(shape, withAlpha(theme.scheme.onSurface, 0.08));
    } else if (underMouse() && !m_disabled) {
        painter.fillPath(shape, withAlpha(theme.scheme.onSurface, 0.04));
    }
    QFont f = font();
    f.setBold(isChecked());
    painter.setFont(f);
    painter.setPen(labelColor());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace zv
