#include "ui/home/mainbilllist/calendar_value_item_builder.h"

#include "ui/home/mainbilllist/calendar_value_item_builder_details.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

namespace zv {

void CalendarValueItemBuilder::paint(QPainter& painter, const QRect& rect, const BillGroupDay* group,
                                     bool selected) const
{
    const QFont font = CalendarValueItemBuilderDetails::font();
    const QFontMetrics metrics(font);
    const int step = lineStep();
    painter.save();
    painter.setFont(font);
    int top = rect.top();
    for (const Line& line : lines(group, selected)) {
        const QRect box(rect.left(), top, rect.width(), step);
        painter.setPen(line.color);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip,
                         metrics.elidedText(line.text, Qt::ElideRight, rect.width()));
        top += step;
    }
    painter.restore();
}

int CalendarValueItemBuilder::lineStep()
{
    // Digits and signs fit the em box; the CJK fonts' own line spacing would
    // leave no room for two lines in a small cell.
    return QFontInfo(CalendarValueItemBuilderDetails::font()).pixelSize() + 1;
}

int CalendarValueItemBuilder::height(const BillGroupDay* group, bool selected) const
{
    return int(lines(group, selected).size()) * lineStep();
}

} // namespace zv
