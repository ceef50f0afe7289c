/*
 * Lays out one account as a tappable card and opens its detail page on a tap. The constructor
 * reads everything shown from the asset once, and nothing updates the labels later, so changed
 * data needs a new widget. The widget keeps its own copy of the asset for open() to pass on.
 */
#include "ui/asset/debtloan/home/debt_loan_item_widget.h"

#include "core/format_money.h"
#include "ui/asset/asset_not_in_count_label.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/plain_label.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace zv {

QString DebtLoanItemWidget::dateText(const Asset& asset)
{
    if (!asset.loanInfo)
        return QString();
    // The space parts the date from the label that may follow it. Loan data without a start date
    // gives just the space.
    return asset.loanInfo->startdate.value_or(QString()) + QLatin1Char(' ');
}

DebtLoanItemWidget::DebtLoanItemWidget(const Asset& asset, bool inSortList, QWidget* parent)
    : QWidget(parent), m_asset(asset)
{
    setObjectName(QStringLiteral("DebtLoanItemWidget"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* outer = new QVBoxLayout(this);
    // Neighbouring cards are 12 apart either way: 0 below plus 12 above in the home, 6 plus 6 in
    // the sort list.
    outer->setContentsMargins(12, inSortList ? 6 : 12, 12, inSortList ? 6 : 0);
    outer->setSpacing(0);

    m_card = new TapSurface(this);
    m_card->setFill(theme.cardColor);
    m_card->setCorners(buildOptionBg());
    m_card->setAnimatesFill(true);
    m_card->setOnTap([this] { open(); });
    outer->addWidget(m_card);

    auto* row = new QHBoxLayout(m_card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = new ElidedLabel(asset.name, m_card);
    applyTextStyle(m_name, theme.bodyMedium);
    texts->addWidget(m_name);
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(0);
    m_date = new PlainLabel(dateText(asset), m_card);
    applyTextStyle(m_date, theme.bodySmall);
    dateRow->addWidget(m_date);
    // Any value other than 1 counts as not included; otherwise the pointer stays null.
    if (asset.incount != 1) {
        m_notInCount = new AssetNotInCountLabel(std::nullopt, m_card);
        dateRow->addWidget(m_notInCount);
    }
    dateRow->addStretch(1);
    texts->addLayout(dateRow);
    // The texts take all the spare width, which keeps the amount and the arrow at the right edge.
    row->addLayout(texts, 1);
    row->addSpacing(12);

    // The sign is dropped: -120.5 and 120.5 read the same.
    m_money = new PlainLabel(formatMoney(std::fabs(asset.getDebtLoanMoney())), m_card);
    m_money->setObjectName(QStringLiteral("debt_loan_item_money"));
    // A copy, so the heavier weight stays out of the shared theme.
    TextStyle money = theme.bodyMedium;
    money.weight = QFont::DemiBold;
    applyTextStyle(m_money, money);
    row->addWidget(m_money, 0, Qt::AlignVCenter);
    row->addWidget(
        new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, std::nullopt, true, m_card), 0,
        Qt::AlignVCenter);
}

void DebtLoanItemWidget::open()
{
    NamedPages::open(this, PageNames::kDebtAssetDetail,
                     {{QStringLiteral("asset"), QVariant::fromValue(m_asset)}});
}

} // namespace zv
