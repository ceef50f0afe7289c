/*
 * Paints a row of page dots and turns a mouse release over one of them into a callback with its
 * index. Painting and hit testing both take their positions from `dotCenter`, so the drawn dot and
 * its hit area stay together. A tap does not move the highlight by itself: the owner has to answer
 * it with `setCurrent`.
 */
#include "ui/assetrecord/balancesheet/start/guide_dots_indicator.h"

#include "ui/theme/colors.h"
#include "ui/theme/theme_helper.h"

#include <QMouseEvent>
#include <QPainter>

namespace zv {

namespace {

constexpr int kDotHit = 12; // a dot is easier to hit than to see

} // namespace

GuideDotsIndicator::GuideDotsIndicator(int count, std::function<void(int)> onTap, QWidget* parent)
    : QWidget(parent), m_count(count), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("GuideDotsIndicator"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void GuideDotsIndicator::setCurrent(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    update();
}

QSize GuideDotsIndicator::sizeHint() const
{
    // Three dots give 3 * 6 + 2 * 8 + 2 * 12 = 58 wide and 6 + 2 * 12 = 30 high.
    return {m_count * kDot + std::max(0, m_count - 1) * kGap + 2 * kDotHit, kDot + 2 * kDotHit};
}

QPoint GuideDotsIndicator::dotCenter(int index) const
{
    const int total = m_count * kDot + std::max(0, m_count - 1) * kGap;
    const int x0 = (width() - total) / 2;
    return {x0 + index * (kDot + kGap) + kDot / 2, height() / 2};
}

int GuideDotsIndicator::dotAt(const QPoint& pos) const
{
    for (int i = 0; i < m_count; ++i) {
        const QPoint c = dotCenter(i);
        // Sideways the reach is (6 + 8) / 2 = 7, half the step of 14 between centres, so
        // neighbouring areas meet without a gap. On the shared edge the lower index wins.
        if (std::abs(pos.x() - c.x()) <= (kDot + kGap) / 2 && std::abs(pos.y() - c.y()) <= kDotHit)
            return i;
    }
    return -1;
}

void GuideDotsIndicator::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < m_count; ++i) {
        p.setBrush(i == m_current ? theme.scheme.secondary : withOpacity(theme.hintColor, 0.3));
        const QPoint c = dotCenter(i);
        p.drawEllipse(QRectF(c.x() - kDot / 2.0, c.y() - kDot / 2.0, kDot, kDot));
    }
}

void GuideDotsIndicator::mouseReleaseEvent(QMouseEvent* event)
{
    const int dot = dotAt(event->position().toPoint());
    if (dot >= 0 && m_onTap)
        m_onTap(dot);
    QWidget::mouseReleaseEvent(event);
}

} // namespace zv
