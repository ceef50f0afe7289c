/*
 * Sizes and paints a pill-shaped button from its parameters. Construction and setChip() both end
 * in refresh(), which passes the parameters on to the button and asks for a new layout and
 * repaint. sizeHint() and paintEvent() share the font, the shortened label and the trailing width,
 * so a change to one of these must reach both or the text no longer fits.
 */
#include "ui/bill/submit/abs_bill_chip.h"

#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace zv {

AbsBillChip::AbsBillChip(Params params, QWidget* parent) : QAbstractButton(parent), m_params(std::move(params))
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // During construction virtual calls stay in this class, so a subclass's spokenText() takes
    // effect from the next refresh().
    refresh();
}

void AbsBillChip::setChip(const Params& params)
{
    m_params = params;
    refresh();
}

void AbsBillChip::refresh()
{
    setText(m_params.label);
    setAccessibleName(spokenText());
    setToolTip(m_params.tooltip.value_or(QString()));
    // Showing a chip that has no parent yet would open it as a window.
    if (!m_params.visible)
        hide();
    else if (isHidden() && parentWidget())
        show();
    updateGeometry();
    update();
}

QString AbsBillChip::spokenText() const
{
    return m_params.spokenLabel.value_or(m_params.label);
}

QFont AbsBillChip::labelFont() const
{
    QFont f = FontConfigs::font(ThemeHelper::currentTheme().bodyMedium.size);
    f.setBold(boldLabel());
    return f;
}

QString AbsBillChip::shownLabel() const
{
    return QFontMetrics(labelFont()).elidedText(m_params.label, Qt::ElideRight, kMaxLabelWidth);
}

QSize AbsBillChip::sizeHint() const
{
    const int textWidth = QFontMetrics(labelFont()).horizontalAdvance(shownLabel());
    // A label 60 wide with no trailing room gives 60 + 24 = 84; side margins of 4 each make the
    // widget 92 wide.
    const int w = textWidth + 2 * kPaddingH + trailingWidth();
    return {w + m_params.margin.left() + m_params.margin.right(),
            kHeight + m_params.margin.top() + m_params.margin.bottom()};
}

QRect AbsBillChip::chipRect() const
{
    return rect().marginsRemoved(m_params.margin);
}

QColor AbsBillChip::background() const
{
    return ThemeHelper::currentTheme().cardColor;
}

QColor AbsBillChip::labelColor() const
{
    return ThemeHelper::currentTheme().bodyMedium.color;
}

void AbsBillChip::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the outline inside the chip. At height 32 the box is 31 high, so
    // the radius of 15.5 rounds the ends fully.
    const QRectF box = QRectF(chipRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, box.height() / 2, box.height() / 2);
    QColor bg = background();
    if (isDown())
        bg = bg.darker(108);
    p.fillPath(path, bg);
    p.setPen(QPen(theme.dividerColor, 0.8));
    p.drawPath(path);
    p.setFont(labelFont());
    p.setPen(labelColor());
    const QRect textBox = chipRect().adjusted(kPaddingH, 0, -kPaddingH - trailingWidth(), 0);
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, shownLabel());
}

} // namespace zv
