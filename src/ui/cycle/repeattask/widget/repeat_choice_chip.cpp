/*
 * Draws a button as a rounded chip whose colours, corner radius and label weight depend on its
 * look and on whether it is selected. The owner sets the selection from outside, and a change only
 * asks for a repaint; a click does not alter it here. Size hint and painting start from the same
 * label font, but the hint measures it in bold, while painting may shrink it to fit the space the
 * chip really got.
 */
#include "ui/cycle/repeattask/widget/repeat_choice_chip.h"

#include "ui/theme/colors.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace zv {

namespace {

constexpr int kChipPaddingH = 12;
constexpr int kMinTextSize = 9;
constexpr int kChipPaddingV = 7;
constexpr double kChipRadius = 4;
constexpr double kValueRadius = 8;
constexpr double kOptionTint = 0.2;
constexpr double kCellTint = 0.3;

} // namespace

RepeatChoiceChip::RepeatChoiceChip(const QString& text, Look look, QWidget* parent)
    : QAbstractButton(parent), m_look(look)
{
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void RepeatChoiceChip::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QFont RepeatChoiceChip::labelFont() const
{
    // Only a selected Kind chip is bold. sizeHint overrides the weight, so the result here matters
    // for painting alone.
    QFont font = FontConfigs::font(kTextSize);
    font.setBold(m_look == Look::Kind && m_selected);
    return font;
}

QSize RepeatChoiceChip::sizeHint() const
{
    // Room for the bold label either way, so a chip keeps its width.
    QFont bold = labelFont();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return {metrics.horizontalAdvance(text()) + 2 * kChipPaddingH, metrics.height() + 2 * kChipPaddingV};
}

QSize RepeatChoiceChip::minimumSizeHint() const
{
    return sizeHint();
}

void RepeatChoiceChip::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    const QColor secondary = theme.scheme.secondary;
    QColor fill = theme.canvasColor;
    QColor label = theme.bodyMedium.color;
    // Value chips take the marked colours without ever being selected, which is why the look is
    // tested next to the flag.
    const bool marked = m_selected || m_look == Look::Value;
    if (marked) {
        switch (m_look) {
        case Look::Kind:
            fill = secondary;
            label = Qt::white;
            break;
        case Look::Option:
        case Look::Value:
            fill = withOpacity(secondary, kOptionTint);
            label = secondary;
            break;
        case Look::Cell:
            fill = withOpacity(secondary, kCellTint);
            label = secondary;
            break;
        }
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = m_look == Look::Value ? kValueRadius : kChipRadius;
    QPainterPath path;
    // The half-pixel inset puts the 1 pixel focus outline on pixel centres and inside the widget;
    // on the bare rectangle its outer half would be clipped.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.fillPath(path, fill);
    if (hasFocus()) {
        p.setPen(QPen(secondary, 1));
        p.drawPath(path);
    }
    // A label wider than a small grid cell ("End of Month" on a phone)
    // wraps and, if it must, gets smaller rather than cut.
    const QRect box = rect().adjusted(2, 1, -2, -1);
    QFont font = labelFont();
    // Blanks around a label only pad it: in a cell too narrow for them the
    // label itself must still show whole.
    QString shown = text();
    if (QFontMetrics(font).horizontalAdvance(shown) > box.width())
        shown = shown.trimmed();
    // Steps down a point at a time until the height of the wrapped text fits the box. It stops at
    // kMinTextSize, and a label still too tall at that size is drawn as it is.
    while (font.pointSize() > kMinTextSize &&
           QFontMetrics(font).boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, shown).height() >
               box.height())
        font.setPointSize(font.pointSize() - 1);
    p.setFont(font);
    p.setPen(label);
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, shown);
}

} // namespace zv
