/*
 * Sizes and paints a button from the single colour its subclass supplies. The constructor fixes
 * the font by form, the size hints measure the label in that font, and each paint asks for the
 * colour afresh, so the pure virtual is not called during construction.
 */
#include "ui/kit/abs_zv_colored_button.h"

#include "ui/kit/corner_radii.h"
#include "ui/theme/colors.h"
#include "ui/theme/theme_helper.h"

#include <QEvent>
#include <QPainter>

namespace zv {

namespace {
constexpr int kCorner = 8;
} // namespace

AbsZVColoredButton::AbsZVColoredButton(const QString& text, std::function<void()> onPressed, bool small,
                                       QWidget* parent)
    : AbsZVButton(text, std::move(onPressed), small, parent)
{
    applyFont();
}

void AbsZVColoredButton::applyFont()
{
    QFont f = font();
    f.setPointSize(isSmall() ? ThemeHelper::currentTheme().bodySmall.size
                             : ThemeHelper::currentTheme().bodyMedium.size);
    setFont(f);
}

void AbsZVColoredButton::changeEvent(QEvent* event)
{
    // Dimming happens at paint time, so a changed enabled state needs a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
    AbsZVButton::changeEvent(event);
}

QSize AbsZVColoredButton::sizeHint() const
{
    const QFontMetrics fm(font());
    const QSize min = isSmall() ? QSize(56, 28) : QSize(64, 36);
    const int padH = isSmall() ? 8 : 16;
    // A normal button with a label 100 wide and 16 high asks for 132 x 24, raised to 132 x 36.
    return QSize(fm.horizontalAdvance(text()) + 2 * padH, fm.height() + 8).expandedTo(min);
}

QSize AbsZVColoredButton::minimumSizeHint() const
{
    return sizeHint();
}

void AbsZVColoredButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c = color();
    if (!isEnabled())
        c = withOpacity(c, 0.38);
    const QPainterPath shape = CornerRadii::all(kCorner).path(QRectF(rect()));
    p.fillPath(shape, withOpacity(c, 0.15));
    // The highlight is laid over the background fill; a press takes precedence over hover.
    if (isDown())
        p.fillPath(shape, withOpacity(c, 0.12));
    else if (underMouse() && isEnabled())
        p.fillPath(shape, withOpacity(c, 0.04));
    p.setPen(c);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace zv
