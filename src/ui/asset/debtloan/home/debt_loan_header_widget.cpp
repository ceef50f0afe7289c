/*
 * Shows the totals of either debts or loans as a card with the amount left, a summary line and a
 * progress ring. All figures are read from the statistics once, in the constructor, so changed
 * totals need a new widget. The static functions do the arithmetic and can be used without a
 * widget.
 */
#include "ui/asset/debtloan/home/debt_loan_header_widget.h"

#include "core/format_money.h"
#include "i18n/s.h"
#include "model/asset.h"
#include "model/asset_stat.h"
#include "ui/asset/debtloan/home/debt_loan_progress_ring.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace zv {

namespace {

constexpr int kDebtHeaderMargin = 12;
constexpr int kDebtHeaderPadding = 24;

} // namespace

// Any sub-type other than debt is read as a loan. The sign is dropped here and in totalValue(), so
// progress() compares plain magnitudes.
double DebtLoanHeaderWidget::leftValue(int stype, const AssetStat& stat)
{
    return std::fabs(stype == Asset::kSTypeDebt ? stat.debtLeft() : stat.loanLeft());
}

double DebtLoanHeaderWidget::totalValue(int stype, const AssetStat& stat)
{
    return std::fabs(stype == Asset::kSTypeDebt ? stat.debtTotal() : stat.loanTotal());
}

// The share already settled: a total of 1000 with 250 left gives 0.75. A total of 0 gives 0
// instead of a division by zero, and an amount left above the total is clamped to 0.
double DebtLoanHeaderWidget::progress(double total, double left)
{
    if (total == 0)
        return 0;
    return std::clamp((total - left) / total, 0.0, 1.0);
}

DebtLoanHeaderWidget::DebtLoanHeaderWidget(int stype, const AssetStat& stat, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DebtLoanHeaderWidget"));
    const bool isDebt = stype == Asset::kSTypeDebt;
    const double left = leftValue(stype, stat);
    const double total = totalValue(stype, stat);
    const ThemeData& theme = ThemeHelper::currentTheme();

    auto* row = new QHBoxLayout(this);
    // Left, top and right take 12 + 24 = 36, as the card is painted 12 inside those edges. It
    // reaches the widget's bottom edge, so 24 is enough there.
    row->setContentsMargins(kDebtHeaderMargin + kDebtHeaderPadding, kDebtHeaderMargin + kDebtHeaderPadding,
                            kDebtHeaderMargin + kDebtHeaderPadding, kDebtHeaderPadding);
    row->setSpacing(12);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_caption = new PlainLabel(
        isDebt ? S::title_debtloan_left_pay_amount() : S::title_debtloan_left_get_amount(), this);
    applyTextStyle(m_caption, theme.bodySmall);
    texts->addWidget(m_caption);
    m_left = new PlainLabel(formatMoney(left), this);
    m_left->setObjectName(QStringLiteral("debt_loan_left"));
    applyTextStyle(m_left, buildMoneyBoldText(22));
    texts->addWidget(m_left);
    texts->addSpacing(8);
    const QString summary =
        S::debtloan_summary_prefix() + QLatin1Char(' ') + QString::number(stat.assetList().size()) +
        QLatin1Char(' ') + S::debtloan_summary_suffix() + QStringLiteral(", ") +
        (isDebt ? S::title_total_debt() : S::title_total_loan()) + QLatin1Char(' ') + formatMoney(total);
    // A sentence holding an amount: it wraps rather than cut the amount.
    m_summary = new PlainLabel(summary, this);
    m_summary->setWordWrap(true);
    m_summary->setObjectName(QStringLiteral("debt_loan_summary"));
    applyTextStyle(m_summary, theme.bodySmall);
    texts->addWidget(m_summary);
    // The texts take all the spare width and the ring none, which gives the wrapping summary as
    // much room as possible.
    row->addLayout(texts, 1);

    m_ring = new DebtLoanProgressRing(progress(total, left), getBillColor(isDebt ? 0 : 1), this);
    row->addWidget(m_ring, 0, Qt::AlignVCenter);
}

void DebtLoanHeaderWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    buildCardBg({.bgColor = ThemeHelper::currentTheme().cardColor})
        .paint(p, QRectF(rect()).adjusted(kDebtHeaderMargin, kDebtHeaderMargin, -kDebtHeaderMargin, 0));
}

} // namespace zv
