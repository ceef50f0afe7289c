/*
 * Lays out a group's title and total in one row and paints the card top behind them. The label
 * colours are fixed at construction while the background follows the theme at each paint, so a
 * theme switch needs a new widget.
 */
#include "ui/assetrecord/balancesheet/detail/balance_sheet_group_widget.h"

#include "ui/assetrecord/balancesheet/home/balance_sheet_widget_content.h"
#include "ui/kit/corner_radii.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zv {

BalanceSheetGroupWidget::BalanceSheetGroupWidget(const QString& title, double total, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BalanceSheetGroupWidget"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    auto* name = new PlainLabel(title, this);
    name->setObjectName(QStringLiteral("groupTitle"));
    applyTextStyle(name, TextStyle{theme.bodyLarge.color, 18, QFont::Bold});
    // The stretch pushes the total to the right edge.
    row->addWidget(name, 1);
    m_total = new PlainLabel(BalanceSheetWidgetContent::moneyText(total), this);
    m_total->setObjectName(QStringLiteral("groupTotal"));
    applyTextStyle(m_total, TextStyle{theme.bodyLarge.color, theme.bodyLarge.size, QFont::Bold});
    row->addWidget(m_total);
}

void BalanceSheetGroupWidget::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme.cardColor);
    // Only the top corners are rounded, by 12, so the rows below join without a gap in the card's
    // outline.
    p.drawPath(CornerRadii::top(12).path(QRectF(rect())));
    paintDivider(p, rect());
}

} // namespace zv
