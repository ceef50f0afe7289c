#include "ui/home/budget/budget_circle_progress_widget.h"

#include "i18n/s.h"
#include "ui/home/budget/home_budget_figures.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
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
    const TextStyle hint = buildHintTextStyle(std::nullopt, 10);
    m_label = new PlainLabel(label(), this);
    m_label->setWordWrap(true);
    m_label->setObjectName(QStringLiteral("BudgetRingLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    applyTextStyle(m_label, hint);
    m_amount = new AmountLabel(amountText(), this);
    m_amount->setObjectName(QStringLiteral("BudgetRingAmount"));
    m_amount->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    applyTextStyle(m_amount, hint);
}

QString BudgetCircleProgressWidget::label() const
{
    return isFull() ? m_overflowText : m_leftText;
}

QString BudgetCircleProgressWidget::amountText() const
{
    return HomeBudgetFigures::ring(m_used, m_limit).amountText();
}

void BudgetCircleProgressWidget::setAmountShown(bool shown)
{
    m_amountShown = shown;
    m_amount->setVisible(shown);
    setAccessibleName(shown ? label() + QLatin1Char(' ') + amountText() : label());
    placeTexts();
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
    painter.setPen(QPen(track, m_stroke * 0.55, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(ring);
    const double share = progress();
    if (share > 0) {
        const QColor color = isFull() ? getBillColor(0) : getBillColor(1);
        painter.setPen(QPen(color, m_stroke, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(ring, 90 * 16, -int(share * 360 * 16));
    }
}

void BudgetCircleProgressWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTexts();
}

void BudgetCircleProgressWidget::placeTexts()
{
    if (!m_label || !m_amount)
        return;
    // The two lines are centred inside the ring; the amount shrinks to the
    // ring's inner width when it is wider.
    const int left = m_stroke + 3;
    const int wide = std::max(0, width() - 2 * left);
    // The label wraps between words (at most three lines); its font shrinks,
    // down to 6 points, until its longest word fits the ring.
    QFont font = m_label->font();
    font.setPointSize(10);
    const QStringList words = m_label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    while (font.pointSize() > 6) {
        const QFontMetrics metrics(font);
        bool fits = true;
        for (const QString& word : words)
            fits = fits && metrics.horizontalAdvance(word) <= wide;
        if (fits)
            break;
        font.setPointSize(font.pointSize() - 1);
    }
    m_label->setFont(font);
    const QFontMetrics metrics(font);
    const int labelHeight = std::min(
        metrics.boundingRect(QRect(0, 0, wide, 1000), Qt::AlignHCenter | Qt::TextWordWrap, m_label->text()).height(),
        metrics.lineSpacing() * 3);
    const int amountHeight = m_amountShown ? m_amount->sizeHint().height() : 0;
    const int top = std::max(0, (height() - labelHeight - amountHeight) / 2);
    m_label->setGeometry(left, top, wide, labelHeight);
    // A long amount may wrap onto a second line inside the ring.
    const int below = std::max(amountHeight, height() - m_stroke - 2 - (top + labelHeight));
    m_amount->setGeometry(left, top + labelHeight, wide, below);
}

} // namespace zv
