/*
 * Builds the debt-ratio card once from a single ratio, which feeds both the percentage and the
 * level label. The widget has no setter, so another ratio needs a new header. A tap on the card
 * opens the sheet that explains the levels.
 */
#include "ui/assetrecord/balancesheet/detail/balance_sheet_header_widget.h"

#include "core/format_money.h"
#include "i18n/s.h"
#include "model/debt_ratio.h"
#include "ui/assetrecord/balancesheet/debtratio/debt_ratio_label.h"
#include "ui/assetrecord/balancesheet/debtratio/debt_ratio_sheet.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

QString BalanceSheetHeaderWidget::ratioText(double ratio)
{
    // The ratio is a fraction, so 0.5 is formatted as 50 before the sign is added.
    return formatMoney(ratio * 100) + QLatin1Char('%');
}

BalanceSheetHeaderWidget::BalanceSheetHeaderWidget(double ratio, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BalanceSheetHeaderWidget"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 12);
    m_card = new TapSurface(this);
    m_card->setObjectName(QStringLiteral("debtRatioCard"));
    m_card->setFill(theme.cardColor);
    m_card->setCorners(CornerRadii::all(12));
    // The sheet opens over this widget's window and the returned overlay is not kept.
    m_card->setOnTap([this] { DebtRatioSheet::show(this); });
    outer->addWidget(m_card);

    auto* row = new QHBoxLayout(m_card);
    row->setContentsMargins(16, 16, 16, 16);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    auto* title = new PlainLabel(S::debt_ratio(), m_card);
    applyTextStyle(title, TextStyle{theme.titleLarge.color, theme.titleLarge.size, QFont::Bold});
    left->addWidget(title);
    auto* formula = new PlainLabel(S::debt_ratio_formula(), m_card);
    // Wrapping lets a long formula take more lines instead of widening the card and squeezing the
    // ratio.
    formula->setWordWrap(true);
    applyTextStyle(formula, theme.bodySmall);
    left->addWidget(formula);
    row->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    m_ratio = new PlainLabel(ratioText(ratio), m_card);
    m_ratio->setObjectName(QStringLiteral("debtRatioValue"));
    applyTextStyle(m_ratio, TextStyle{theme.bodyLarge.color, 22, QFont::Bold});
    right->addWidget(m_ratio, 0, Qt::AlignRight);
    // The level is chosen from the fraction itself, not from the percentage: 0.5, not 50.
    m_level = new DebtRatioLabel(DebtRatio::getLevel(ratio), m_card);
    right->addWidget(m_level, 0, Qt::AlignRight);
    row->addLayout(right);
}

} // namespace zv
