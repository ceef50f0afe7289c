/*
 * Paints a small filled circle in the middle of a fixed 37 by 5 widget, looking its colour up
 * again at each paint so that it follows the current theme.
 */
#include "ui/bill/bill_item_type_dot.h"

#include "ui/kit/page_helpers.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>

namespace zv {

BillItemTypeDot::BillItemTypeDot(int type, QWidget* parent) : QWidget(parent), m_type(type)
{
    setFixedSize(16 + 5 + 16, 5);
}

QColor BillItemTypeDot::color() const
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    return m_type < 0 ? theme.bodyMedium.color : getBillColor(m_type, theme.isDark());
}

void BillItemTypeDot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color());
    p.drawEllipse(QRectF(16, 0, 5, 5));
}

} // namespace zv
