#include "ui/kit/display/header_money_item_widget.h"

#include "core/format_money.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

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

    m_money = new PlainLabel(formatMoney(money), this);
    m_money->setAlignment(Qt::AlignCenter);
    applyTextStyle(m_money, buildMoneyBoldText());

    m_caption = new PlainLabel(caption, this);
    m_caption->setAlignment(Qt::AlignCenter);
    applyTextStyle(m_caption, buildHintTextStyle());

    column->addWidget(m_money);
    column->addWidget(m_caption);
    column->addStretch(1);
}

} // namespace zv
