/*
 * Stacks a formatted amount over its caption, both built once from the constructor's arguments.
 * Equal stretches above and below keep the pair in the middle of whatever height the widget gets.
 */
#include "ui/kit/display/header_money_item_widget.h"

#include "core/format_money.h"
#include "ui/kit/kit_styles.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zv {

HeaderMoneyItemWidget::HeaderMoneyItemWidget(double money, const QString& caption, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    column->addStretch(1);

    m_money = new QLabel(formatMoney(money), this);
    // Plain text keeps a caption or amount containing "<" or "&" from being read as markup.
    m_money->setTextFormat(Qt::PlainText);
    m_money->setAlignment(Qt::AlignCenter);
    applyTextStyle(m_money, buildMoneyBoldText());

    m_caption = new QLabel(caption, this);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setAlignment(Qt::AlignCenter);
    applyTextStyle(m_caption, buildHintTextStyle());

    column->addWidget(m_money);
    column->addWidget(m_caption);
    column->addStretch(1);
}

} // namespace zv
