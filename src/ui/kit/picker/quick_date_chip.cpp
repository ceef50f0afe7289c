#include "ui/kit/picker/quick_date_chip.h"

#include "ui/theme/colors.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace zv {

namespace {

constexpr int kPaddingH = 12;
/// A narrow window squeezes the chips down to this padding.
constexpr int kMinPaddingH = 4;
constexpr int kPaddingV = 6;
constexpr double kSelectedTint = 0.2;

} // namespace

QuickDateChip::QuickDateChip(QWidget* parent) : QAbstractButton(parent)
{
    // Reachable with Tab, but a click leaves the focus where it was (on the
    // wheels, when they show).
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void QuickDateChip::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    updateGeometry();
    update();
}

QFont QuickDateChip::labelFont() const
{
    QFont f = FontConfigs::font(kTextSize);
    f.setBold(m_selected);
    return f;
}

QSize QuickDateChip::sizeHint() const
{
    return sizeWithPadding(kPaddingH);
}

QSize QuickDateChip::minimumSizeHint() const
{
    return sizeWithPadding(kMinPaddingH);
}

QSize QuickDateChip::sizeWithPadding(int paddingH) const
{
    // Room for the bold label either way, so a chip keeps its width when it
    // becomes selected.
    QFont bold = labelFont();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return QSize(metrics.horizontalAdvance(text()) + 2 * paddingH, metrics.height() + 2 * kPaddingV);
}

void QuickDateChip::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor background =
        m_selected ? withOpacity(theme.scheme.secondary, kSelectedTint) : theme.canvasColor;
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    p.fillPath(path, background);
    if (hasFocus()) {
        p.setPen(QPen(theme.scheme.secondary, 1));
        p.drawPath(path);
    }
    p.setFont(labelFont());
    p.setPen(m_selected ? theme.scheme.secondary : theme.bodyMedium.color);
    p.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace zv
