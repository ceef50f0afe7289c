#include "ui/home/mainbilllist/calendar_value_item_builder.h"

#include "ui/home/mainbilllist/calendar_value_item_builder_details.h"

#include <QFontMetrics>
#include <QPainter>

namespace zv {

void CalendarValueItemBuilder::paint(QPainter& painter, const QRect& rect, const BillGroupDay* group,
                                     bool selected) const
{
    const QFont font = CalendarValueItemBuilderDetails::font();
    const QFontMetrics metrics(font);
    painter.save();
    painter.setFont(font);
    int top = rect.top();
    for (const Line& line : lines(group, selected)) {
        const QRect box(rect.left(), top, rect.width(), metrics.height());
        painter.setPen(line.color);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter,
                         metrics.elidedText(line.text, Qt::ElideRight, rect.width()));
        top += metrics.height();
    }
    painter.restore();
}

int CalendarValueItemBuilder::height(const BillGroupDay* group, bool selected) const
{
    return int(lines(group, selected).size()) * QFontMetrics(CalendarValueItemBuilderDetails::font()).height();
}

} // namespace zv
