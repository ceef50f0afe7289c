#include "ui/home/budget/budget_circle_progress_widget.h"

#include "i18n/s.h"
#include "ui/home/budget/home_budget_figures.h"
#include "ui/kit/page_helpers.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>

namespace zv {

BudgetCircleProgressWidget::BudgetCircleProgressWidget(double used, double limit, int size, int strokeWidth,
                                                       QString leftText, QString overflowText,
                                                       QWidget* parent)
    : QWidget(parent), m_used(used), m_limit(limit), m_stroke(strokeWidth),
      m_leftText(leftText.isEmpty() ? S::budget_money_left() : std::move(leftText)),
      m_overflowText(overflowText.isEmpty() ? S::budget_money_overflow() : std::move(overflowText))
{
    setObjectName(QStringLiteral("BudgetCircleProgressWidget"));
    setFixedSize(size, size);
    setAccessibleName(label() + QLatin1Char(' ') + amountText());
}

QString BudgetCircleProgressWidget::label() const
{
    return isFull() ? m_overflowText : m_leftText;
}

QString BudgetCircleProgressWidget::amountText() const
{
    return HomeBudgetFigures::ring(m_used, m_limit).amountText();
}

bool BudgetCircleProgressWidget::isFull() const
{
    return HomeBudgetFigures::ring(m_used, m_limit).full();
}

double BudgetCircleProgressWidget::progress() const
{
    const auto ring = HomeBudgetFigures::ring(m_used, m_limit);
    return ring.full() ? 1.0 : qBound(0.0, ring.ratio, 1.0);
}

void BudgetCircleProgressWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double half = m_stroke / 2.0;
    const QRectF ring = QRectF(rect()).adjusted(half, half, -half, -half);
    QColor track = ThemeHelper::currentTheme().hintColor;
    track.setAlphaF(0.15);
    painter.setPen(QPen(track, m_stroke, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(ring);
    const double share = progress();
    if (share > 0) {
        const QColor color = isFull() ? getBillColor(0) : getBillColor(1);
        painter.setPen(QPen(color, m_stroke, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(ring, 90 * 16, -int(share * 360 * 16));
    }
    // The label (wrapped to at most three lines) over the amount, inside the ring.
    const QRectF inner = ring.adjusted(half + 2, half + 2, -half - 2, -half - 2);
    QFont small = font();
    small.setPointSizeF(qMax(6.0, font().pointSizeF() * (width() >= 90 ? 0.65 : 0.55)));
    QFont bold = small;
    bold.setBold(true);
    bold.setPointSizeF(small.pointSizeF() * 1.2);
    painter.setPen(ThemeHelper::currentTheme().bodyLarge.color);
    const QFontMetricsF top(small);
    const QFontMetricsF bottom(bold);
    QRectF labelRect =
        top.boundingRect(QRectF(0, 0, inner.width(), 100), Qt::AlignHCenter | Qt::TextWordWrap, label());
    labelRect.setHeight(qMin(labelRect.height(), top.lineSpacing() * 3));
    const double total = labelRect.height() + bottom.height();
    const double y = inner.center().y() - total / 2;
    painter.setFont(small);
    painter.drawText(QRectF(inner.left(), y, inner.width(), labelRect.height()),
                     Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, label());
    painter.setFont(bold);
    painter.drawText(QRectF(inner.left(), y + labelRect.height(), inner.width(), bottom.height()),
                     Qt::AlignCenter, bottom.elidedText(amountText(), Qt::ElideRight, inner.width()));
}

} // namespace zv
