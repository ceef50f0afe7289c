/*
 * Builds the header row of a bill group in one go: titles at the left, the two money lines beside
 * them and the arrow at the right. All texts are read from the group in the constructor and no
 * method here updates them, so a changed group or collapsed state calls for a new header. The
 * group may be null, which gives an empty title and the sums of an empty StatSet.
 */
#include "ui/asset/bill_group_in_out_widget.h"

#include "core/format_money.h"
#include "i18n/s.h"
#include "model/billlist/abs_bill_group.h"
#include "model/billlist/bill_group_credit.h"
#include "net/currency_helper.h"
#include "ui/asset/in_out_details_widget.h"
#include "ui/asset/in_out_summary.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

BillGroupInOutWidget::BillGroupInOutWidget(std::shared_ptr<AbsBillGroup> group, bool collapsed,
                                           std::function<void()> onTap, QWidget* parent)
    : TapSurface(parent), m_group(std::move(group))
{
    setObjectName(QStringLiteral("BillGroupInOutWidget"));
    setCorners(collapsed ? buildOptionBg() : buildOptionBgTop());
    setOnTap(std::move(onTap));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(8);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new PlainLabel(m_group ? m_group->getTitle() : QString(), this);
    m_title->setObjectName(QStringLiteral("groupTitle"));
    applyTextStyle(m_title, buildMoneyBoldText(15));
    titles->addWidget(m_title);
    // The cast also gives null for a null group, so m_range is set only for a credit group.
    if (auto* credit = dynamic_cast<BillGroupCredit*>(m_group.get())) {
        // Computed once and kept on the group.
        if (!credit->dateRange)
            credit->dateRange = credit->getDateRange();
        // An empty text means no statement period: no line is added and rangeLabel() stays null.
        if (!credit->dateRange->isEmpty()) {
            m_range = new PlainLabel(*credit->dateRange, this);
            m_range->setObjectName(QStringLiteral("groupDateRange"));
            applyTextStyle(m_range, buildHintTextStyle());
            titles->addWidget(m_range);
        }
    }
    row->addLayout(titles, 1);

    // A closed month of a long account reads its totals only now, when its
    // header is first drawn.
    const StatSet stat = m_group ? m_group->totals() : StatSet();
    // A group without a currency passes an empty code on, both to the sign lookup and to the
    // details widget.
    const QString currency = m_group ? m_group->currency.value_or(QString()) : QString();
    const InOutSummary summary = InOutSummary::of(stat);
    MoneyFormatOptions options;
    options.currencySign = CurrencyHelper::getCurrencySign(currency);
    // The two money labels are children of this inner widget, not of the header. It is handed to
    // InOutDetailsWidget below as the part to show, together with the same stat the lines were
    // computed from.
    auto* face = new QWidget;
    auto* lines = new QVBoxLayout(face);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    m_inflow = new PlainLabel(S::inflow() + QStringLiteral(": ") + formatMoney(summary.inflow, options), face);
    m_outflow = new PlainLabel(S::outflow() + QStringLiteral(": ") + formatMoney(summary.outflow, options), face);
    for (QLabel* label : {m_inflow, m_outflow}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        applyTextStyle(label, buildHintTextStyle());
        lines->addWidget(label);
    }
    m_inflow->setObjectName(QStringLiteral("inflow"));
    m_outflow->setObjectName(QStringLiteral("outflow"));
    m_details = new InOutDetailsWidget(stat, currency, face, this);
    row->addWidget(m_details);

    m_arrow = new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, std::nullopt, collapsed, this);
    row->addWidget(m_arrow, 0, Qt::AlignVCenter);
}

} // namespace zv
