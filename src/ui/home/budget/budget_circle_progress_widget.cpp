#include "ui/home/budget/budget_circle_progress_widget.h"

#include "i18n/s.h"
#include "ui/home/budget/home_budget_figures.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zv {

BudgetCircleProgressWidget::BudgetCircleProgressWidget(double used, double limit, int size, int strokeWidth,
                                                       QString leftText, QString overflowText,
                                                       QWidget* parent)
    : QWidget(parent), m_used(used), m_limit(limit), m_diameter(size), m_stroke(strokeWidth),
      m_leftText(leftText.isEmpty() ? S::budget_money_left() : std::move(leftText)),
      m_overflowText(overflowText.isEmpty() ? S::budget_money_overflow() : std::move(overflowText))
{
    setObjectName(QStringLiteral("BudgetCircleProgressWidget"));
    setAccessibleName(label() + QLatin1Char(' ') + amountText());
    const TextStyle hint = buildHintTextStyle(std::nullopt, kTextPointSize);
    m_label = new PlainLabel(label(), this);
    m_label->setWordWrap(true);
    m_label->setObjectName(QStringLiteral("BudgetRingLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    applyTextStyle(m_label, hint);
    m_amount = new AmountLabel(amountText(), this);
    m_amount->setObjectName(QStringLiteral("BudgetRingAmount"));
    m_amount->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    applyTextStyle(m_amount, hint);
    placeTexts();
}

QString BudgetCircleProgressWidget::label() const
{
    return isFull() ? m_overflowText : m_leftText;
}

QString BudgetCircleProgressWidget::amountText() const
{
    return HomeBudgetFigures::ring(m_used, m_limit).amountText();
}

void BudgetCircleProgressWidget::setFigures(double used, double limit)
{
    if (used == m_used && limit == m_limit)
        return;
    m_used = used;
    m_limit = limit;
    m_label->setText(label());
    m_amount->setText(amountText());
    setAccessibleName(m_amountShown ? label() + QLatin1Char(' ') + amountText() : label());
    placeTexts();
    update();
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

QRectF BudgetCircleProgressWidget::ringRect() const
{
    return QRectF((width() - m_diameter) / 2.0, 0, m_diameter, m_diameter);
}

void BudgetCircleProgressWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double half = m_stroke / 2.0;
    const QRectF ring = ringRect().adjusted(half, half, -half, -half);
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

void BudgetCircleProgressWidget::placeTexts()
{
    if (!m_label || !m_amount)
        return;
    // The two lines stand in the ring at 10 points when they fit there. A
    // ring too small for them keeps them legible instead of shrinking them
    // out of sight: the label comes down to 7 points at the least (wrapping
    // between words), and a line that still does not fit stands under the
    // ring, at full size, where the widget grows to hold it.
    const int d = m_diameter;
    const int inset = m_stroke + 3;
    const int wide = std::max(0, d - 2 * inset);
    QFont labelFont = m_label->font();
    labelFont.setPointSize(kTextPointSize);
    const QStringList words = m_label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto longestWord = [&words](const QFontMetrics& metrics) {
        int longest = 0;
        for (const QString& word : words)
            longest = std::max(longest, metrics.horizontalAdvance(word));
        return longest;
    };
    while (labelFont.pointSize() > kLeastPointSize && longestWord(QFontMetrics(labelFont)) > wide)
        labelFont.setPointSize(labelFont.pointSize() - 1);
    m_labelInside = longestWord(QFontMetrics(labelFont)) <= wide;
    if (!m_labelInside)
        labelFont.setPointSize(kTextPointSize);
    m_label->setFont(labelFont);
    const QFontMetrics labelMetrics(labelFont);
    QFont fullLabelFont = labelFont;
    fullLabelFont.setPointSize(kTextPointSize);
    // A label made smaller keeps the line of a full-size one: where the
    // amount stands must not depend on how long the label is in the
    // language shown ("Exceeded" is smaller than its Chinese word).
    const int labelLines = m_labelInside ? std::clamp((labelMetrics
                                                           .boundingRect(QRect(0, 0, wide, 1000),
                                                                         Qt::AlignHCenter | Qt::TextWordWrap,
                                                                         m_label->text())
                                                           .height() +
                                                       labelMetrics.lineSpacing() / 2) /
                                                          std::max(1, labelMetrics.lineSpacing()),
                                                      1, 3)
                                         : 0;
    const int labelHeight =
        m_labelInside ? std::max(labelLines * labelMetrics.lineSpacing(), QFontMetrics(fullLabelFont).height()) : 0;

    const QFontMetrics amountMetrics(m_amount->font());
    const int amountWidth = amountMetrics.horizontalAdvance(m_amount->text()) + 1;
    const int amountHeight = amountMetrics.height();
    // Each line inside gets the chord of the ring's inside at its own
    // height, so a line off the centre keeps clear of the ring.
    const double radius = d / 2.0 - inset;
    const double centre = d / 2.0;
    // The line boxes of the font are far taller than its Latin letters and
    // digits: what must clear the ring is the ink, centred in its box.
    const auto chord = [&](int y, int h, int ink) {
        const double pad = std::max(0, h - ink) / 2.0;
        const double dy = std::max(std::abs(y + pad - centre), std::abs(y + h - pad - centre));
        return 2 * std::sqrt(std::max(0.0, radius * radius - dy * dy));
    };
    const int amountInk = amountMetrics.tightBoundingRect(m_amount->text()).height();
    const int labelInk =
        labelHeight - labelMetrics.height() + labelMetrics.tightBoundingRect(m_label->text()).height();
    const int insideHeight = labelHeight + (m_amountShown ? amountHeight : 0);
    const int top = std::max(0, (d - insideHeight) / 2);
    m_amountInside = !m_amountShown || (m_labelInside && amountWidth <= chord(top + labelHeight, amountHeight, amountInk));
    const int centredTop = m_amountInside ? top : std::max(0, (d - labelHeight) / 2);

    // Under the ring: what did not fit, each line as wide as it needs.
    constexpr int kGap = 4;
    int below = d;
    int widest = d;
    QRect labelBox;
    QRect amountBox;
    if (m_labelInside) {
        const int need = labelMetrics.horizontalAdvance(m_label->text()) + 1;
        const int w = std::clamp(std::max(int(chord(centredTop, labelHeight, labelInk)), need), std::min(wide, 24), wide);
        labelBox = QRect(0, centredTop, w, labelHeight);
    } else {
        labelBox = QRect(0, below + kGap, labelMetrics.horizontalAdvance(m_label->text()) + 1, labelMetrics.height());
        below = labelBox.bottom() + 1;
        widest = std::max(widest, labelBox.width());
    }
    if (m_amountInside) {
        amountBox = QRect(0, centredTop + labelHeight, wide, amountHeight);
    } else {
        amountBox = QRect(0, below + (m_labelInside ? kGap : 0), amountWidth, amountHeight);
        below = amountBox.bottom() + 1;
        widest = std::max(widest, amountWidth);
    }
    setFixedSize(widest, below);
    labelBox.moveLeft((widest - labelBox.width()) / 2);
    amountBox.moveLeft((widest - amountBox.width()) / 2);
    m_label->setWordWrap(m_labelInside);
    m_label->setGeometry(labelBox);
    m_amount->setGeometry(amountBox);
}

} // namespace zv
