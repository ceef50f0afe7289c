/*
 * Lays out one row from two optional inputs, the card's own limit and the card it shares a limit
 * with. Either, both or neither may show; a hint text fills in for neither, and the arrow always
 * closes the row. Each label is also recorded in m_labels in the order it is placed, which is what
 * shownTexts reads back.
 */
#include "ui/asset/submit/set_credit_limit_widget.h"

#include "core/format_money.h"
#include "i18n/s.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

SetCreditLimitWidget::SetCreditLimitWidget(std::optional<double> limit,
                                           const std::optional<Asset>& sharedAsset, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SetCreditLimitWidget"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    MoneyFormatOptions plain;
    plain.decimals = 2;
    // A limit of 0 counts as set and is shown, while -1 is treated like a missing one.
    const bool showLimit = limit && *limit >= 0;
    if (showLimit) {
        auto* amount = new PlainLabel(formatMoney(*limit, plain), this);
        amount->setObjectName(QStringLiteral("creditLimitText"));
        m_labels << amount;
        row->addWidget(amount);
    }
    if (sharedAsset) {
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        auto* name = new PlainLabel(sharedAsset->name, this);
        name->setObjectName(QStringLiteral("sharedCardName"));
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        column->addWidget(name);
        // A shared card without credit info counts as 0, and a negative limit is raised to 0, so
        // -1 shows as zero money and never as a negative amount.
        const double ownLimit = sharedAsset->creditInfo ? sharedAsset->creditInfo->limit : 0;
        auto* total = new PlainLabel(S::account_credit_limit() + QStringLiteral(": ") +
                                         formatMoney(std::max(0.0, ownLimit), plain),
                                     this);
        total->setObjectName(QStringLiteral("sharedCardLimit"));
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont font = total->font();
        font.setPixelSize(12);
        total->setFont(font);
        column->addWidget(total);
        m_labels << name << total;
        // The column was created without a parent; adding it to the row hands over its ownership.
        // Its labels already belong to this widget.
        row->addLayout(column);
    }
    // Tests showLimit rather than limit, so a negative limit without a shared card also ends in
    // the hint.
    if (!showLimit && !sharedAsset) {
        auto* notSet = new PlainLabel(S::common_not_set(), this);
        notSet->setObjectName(QStringLiteral("creditLimitNotSet"));
        applyTextStyle(notSet, buildHintTextStyle(theme.hintColor));
        m_labels << notSet;
        row->addWidget(notSet);
    }
    row->addWidget(
        new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, std::nullopt, true, this));
}

QStringList SetCreditLimitWidget::shownTexts() const
{
    QStringList texts;
    for (const QLabel* label : m_labels)
        texts << label->text();
    return texts;
}

} // namespace zv
