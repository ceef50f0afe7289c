/*
 * Paints a label and its arrow as one centred group and reports a left click on it. What it shows
 * is fixed at construction, so a changed state needs a new button. The size hints and the painting
 * share the same font and arrow measures and have to change together.
 */
#include "ui/search/search_filter_button.h"

#include "ui/theme/theme_helper.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zv {

namespace {

constexpr int kArrow = 16;
constexpr int kGap = 2;

} // namespace

SearchFilterButton::SearchFilterButton(bool open, bool highlighted, const QString& label,
                                       std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_open(open), m_highlighted(highlighted), m_label(label), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("search_filter_button"));
    setCursor(Qt::PointingHandCursor);
    // An equal share of the bar.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

// Measuring and painting both take the font from here; with two fonts the text would be cut or sit
// off centre.
QFont SearchFilterButton::labelFont() const
{
    QFont f = font();
    f.setPixelSize(14);
    return f;
}

QColor SearchFilterButton::foreground() const
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    return m_open || m_highlighted ? theme.scheme.secondary : theme.bodyMedium.color;
}

QSize SearchFilterButton::sizeHint() const
{
    const QFontMetrics fm(labelFont());
    return {fm.horizontalAdvance(m_label) + kGap + kArrow, qMax(fm.height(), kArrow) + 2 * kVerticalSpace};
}

// With no minimum width a narrow bar can squeeze the button, and the label is then elided.
QSize SearchFilterButton::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void SearchFilterButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont f = labelFont();
    const QFontMetrics fm(f);
    // The gap and the arrow are reserved first, so the arrow keeps its place however long the
    // label is: a width of 100 leaves 82 for the text.
    const int available = qMax(0, width() - kGap - kArrow);
    const QString shown = fm.elidedText(m_label, Qt::ElideRight, available);
    const int textW = fm.horizontalAdvance(shown);
    const int total = textW + kGap + kArrow;
    // A text 42 wide makes a group of 60, which starts at 20 in a button 100 wide.
    const int x = (width() - total) / 2;
    const QColor color = foreground();
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRect(x, 0, textW, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    // The drop arrow: a small filled triangle.
    const QPointF c(x + textW + kGap + kArrow / 2.0, height() / 2.0);
    // About 3.5, which makes a triangle roughly 9.9 wide and 4.9 high within the 16 of the arrow's
    // box.
    const qreal h = kArrow * 0.22;
    QPainterPath path;
    if (m_open) {
        path.moveTo(c.x() - h * 1.4, c.y() + h * 0.7);
        path.lineTo(c.x() + h * 1.4, c.y() + h * 0.7);
        path.lineTo(c.x(), c.y() - h * 0.7);
    } else {
        path.moveTo(c.x() - h * 1.4, c.y() - h * 0.7);
        path.lineTo(c.x() + h * 1.4, c.y() - h * 0.7);
        path.lineTo(c.x(), c.y() + h * 0.7);
    }
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
}

void SearchFilterButton::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Sliding off the button before letting go cancels the tap.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    // Kept last, since the callback may replace the button.
    if (m_onTap)
        m_onTap();
}

} // namespace zv
