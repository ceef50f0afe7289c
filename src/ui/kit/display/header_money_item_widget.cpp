#include "ui/kit/display/header_money_item_widget.h"

#include "core/format_money.h"
#include "ui/kit/display/text_style_apply.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zv {

HeaderMoneyItemWidget::HeaderMoneyItemWidget(double money, const QString& caption, QWidget* parent)
    : QWidget(parent)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    column->addStretch(1);

    m_money = new PlainLabel(formatMoney(money), this);
    m_money->setAlignment(Qt::AlignCenter);
    applyTextStyle(m_money, TextStyle{theme.bodyMedium.color, 16, QFont::Bold});

    m_caption = new PlainLabel(caption, this);
    m_caption->setAlignment(Qt::AlignCenter);
    applyTextStyle(m_caption, theme.bodySmall);

    column->addWidget(m_money);
    column->addWidget(m_caption);
    column->addStretch(1);
}

} // namespace zv
