/*
 * Shows the name of a sub-group, looked up from its type number, on a plain filled strip. The text
 * colour is set at construction, the fill at each paint.
 */
#include "ui/assetrecord/balancesheet/detail/balance_sheet_sub_group_widget.h"

#include "model/balance_sheet_item_wrapper.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zv {

BalanceSheetSubGroupWidget::BalanceSheetSubGroupWidget(int subType, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BalanceSheetSubGroupWidget"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 16, 6);
    auto* name = new PlainLabel(BalanceSheetItemWrapper::getSubTypeName(subType), this);
    name->setObjectName(QStringLiteral("subGroupTitle"));
    applyTextStyle(name, TextStyle{theme.bodyMedium.color, theme.bodySmall.size, QFont::Bold});
    row->addWidget(name, 1);
}

void BalanceSheetSubGroupWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The fill has square corners because the strip lies inside a group's card, between its head
    // and its rows.
    p.fillRect(rect(), ThemeHelper::currentTheme().dividerColor);
}

} // namespace zv
