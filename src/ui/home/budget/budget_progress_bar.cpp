/*
 * Draws a rounded bar whose share is clamped to 0..1 on construction, so painting can rely on that
 * range.
 */
#include "ui/home/budget/budget_progress_bar.h"

#include <QPainter>

namespace zv {

BudgetProgressBar::BudgetProgressBar(double progress, QColor color, int height, QWidget* parent)
    : QWidget(parent), m_progress(qBound(0.0, progress, 1.0)), m_color(std::move(color))
{
    setObjectName(QStringLiteral("BudgetProgressBar"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BudgetProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double radius = height() / 2.0;
    QColor track = m_color;
    track.setAlphaF(0.1);
    painter.setBrush(track);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    if (m_progress <= 0)
        return;
    painter.setBrush(m_color);
    // The fill is never narrower than it is high, or its round ends would collapse: at height 8
    // and width 200, a share of 0.01 gives 2, which is raised to 8.
    const double w = qMax(double(height()), width() * m_progress);
    painter.drawRoundedRect(QRectF(0, 0, w, height()), radius, radius);
}

} // namespace zv
