/*
 * Stacks the credit group's header line over extra rows that exist only while the group is open.
 * The collapsed flag is read once, at construction, so opening or closing the group takes a new
 * widget.
 */
#include "ui/asset/list/asset_group_credit_widget.h"

#include "ui/asset/list/asset_group_common_widget.h"
#include "ui/asset/list/asset_installment_widget.h"
#include "ui/kit/kit_styles.h"

#include <QVBoxLayout>

namespace zv {

AssetGroupCreditWidget::AssetGroupCreditWidget(const AssetStat& stat, const AssetItem& header, bool collapsed,
                                               double installMoney, std::function<void()> onTap,
                                               QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AssetGroupCreditWidget"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_line = new AssetGroupCommonWidget(stat, header, collapsed, std::move(onTap), this);
    // Replaces the name the line gave itself in its own constructor, so a lookup by name can tell
    // it from a plain group header.
    m_line->setObjectName(QStringLiteral("AssetGroupCreditLine"));
    if (!collapsed)
        m_line->setBottomLine(0.5);
    column->addWidget(m_line);
    if (collapsed)
        return;
    // The entry is optional twice over: the hook may be unset, or it may return null.
    if (gracePeriodEntry) {
        if (QWidget* entry = gracePeriodEntry(this))
            column->addWidget(entry);
    }
    // Created for an open group even when nothing is owed; the widget then hides itself, so a
    // non-null installment() does not mean a visible line.
    m_installment = new AssetInstallmentWidget(installMoney, this);
    column->addWidget(m_installment);
}

} // namespace zv
