/*
 * Draws a choice chip and runs its callback on a click. The selection is fixed at construction and
 * decides fill, outline, label colour and font weight, so a changed selection takes a new chip.
 * Theme colours are looked up on every paint; only a text colour passed in by the creator is
 * stored and has to be updated when the theme changes.
 */
#include "ui/search/filter_date_period_button.h"

#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QFontMetrics>
#include <QPainter>

namespace zv {

namespace {

constexpr int kHorizontal = 14;
constexpr int kVertical = 7;

} // namespace

FilterDatePeriodButton::FilterDatePeriodButton(std::function<void()> onTap, const QString& label,
                                               bool selected, std::optional<QColor> unselectedTextColor,
                                               QWidget* parent)
    : QAbstractButton(parent), m_selected(selected), m_unselectedColor(std::move(unselectedTextColor))
{
    setObjectName(QStringLiteral("filter_chip"));
    setText(label);
    setCursor(Qt::PointingHandCursor);
    // Also sets the widget's own font, which labelFont uses as its base; m_selected is already
    // initialized, so the weight is right.
    setFont(labelFont());
    if (m_unselectedColor) {
        new ThemeChangeWatcher(this, [this] {
            m_unselectedColor = followedColour(*m_unselectedColor, true);
            update();
        });
    }
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

QColor FilterDatePeriodButton::fillColor() const
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    if (!m_selected)
        return theme.canvasColor;
    QColor c = theme.scheme.secondary;
    c.setAlphaF(0.2f);
    return c;
}

void FilterDatePeriodButton::setOutlined(bool outlined)
{
    m_outlined = outlined;
    update();
}

QColor FilterDatePeriodButton::outlineColor() const
{
    return m_selected ? fillColor() : ThemeHelper::currentTheme().dividerColor;
}

QColor FilterDatePeriodButton::labelColor() const
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    if (m_selected)
        return theme.scheme.secondary;
    return m_unselectedColor.value_or(theme.bodyMedium.color);
}

QFont FilterDatePeriodButton::labelFont() const
{
    QFont f = QWidget::font();
    f.setPixelSize(14);
    f.setWeight(m_selected ? QFont::Bold : QFont::Normal);
    return f;
}

QSize FilterDatePeriodButton::sizeHint() const
{
    const QFontMetrics fm(labelFont());
    // The padding counts on both sides: a label 40 wide and 17 high gives a chip of 68 by 31.
    return {fm.horizontalAdvance(text()) + 2 * kHorizontal, fm.height() + 2 * kVertical};
}

void FilterDatePeriodButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The canvas below a selected chip, so its 20 % fill reads the same on any background.
    p.setBrush(ThemeHelper::currentTheme().canvasColor);
    p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    if (m_selected) {
        p.setBrush(fillColor());
        p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    }
    if (m_outlined) {
        // For a selected chip the outline is the same translucent colour over the fill, so the
        // edge comes out denser: two layers of 20 % cover 36 %.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(outlineColor(), 1));
        // The half-pixel inset centres the 1-pixel pen inside the widget: at width 68 the line
        // runs from 0.5 to 67.5 and covers whole pixels instead of being cut at the border.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    }
    p.setFont(labelFont());
    p.setPen(labelColor());
    p.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace zv
