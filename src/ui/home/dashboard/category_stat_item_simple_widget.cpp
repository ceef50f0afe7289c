/*
 * Draws one legend row: the constructor fixes the text and the dot's colour, a child label shows
 * the text, and the paint event adds the dot in the margin kept free for it.
 */
#include "ui/home/dashboard/category_stat_item_simple_widget.h"

#include "core/format_money.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/statistics/category_chart_palette.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zv {

// Type 1 takes palette 1 and any other type palette 0.
CategoryStatItemSimpleWidget::CategoryStatItemSimpleWidget(const Category& category, double amount, int index,
                                                           QWidget* parent)
    : QWidget(parent), m_color(CategoryChartPalette::colorAt(category.type == 1 ? 1 : 0, index)),
      m_text(category.name.value_or(QString()) + QLatin1Char(' ') + formatMoney(amount))
{
    setObjectName(QStringLiteral("CategoryStatItemSimpleWidget"));
    auto* row = new QHBoxLayout(this);
    // The left margin of 18 clears the 10 pixel dot and leaves 8 before the text.
    row->setContentsMargins(18, 2, 0, 2);
    auto* label = new AmountLabel(m_text, this);
    const ThemeData& theme = ThemeHelper::currentTheme();
    applyTextStyle(label, TextStyle{theme.bodyLarge.color, theme.bodySmall.size, QFont::Normal});
    row->addWidget(label, 1);
}

void CategoryStatItemSimpleWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    // Centred on the height: in a row 24 high the dot runs from 7 to 17.
    painter.drawRoundedRect(QRectF(0, height() / 2.0 - 5, 10, 10), 5, 5);
}

} // namespace zv
