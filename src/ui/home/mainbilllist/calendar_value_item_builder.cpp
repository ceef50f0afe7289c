#include "ui/home/mainbilllist/calendar_value_item_builder.h"

#include "ui/home/mainbilllist/calendar_value_item_builder_details.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zv {

void CalendarValueItemBuilder::paint(QPainter& painter, const QRect& rect, const BillGroupDay* group,
                                     bool selected) const
{
    const int step = lineStep();
    painter.save();
    int top = rect.top();
    for (const Line& line : lines(group, selected)) {
        const QRect box(rect.left(), top, rect.width(), step);
        const QFont font = fittedFont(line.text, rect.width());
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(line.color);
        // Elided only below the smallest legible size, which a cell of the
        // narrowest window still leaves room for at seven digits.
        const QString text = metrics.horizontalAdvance(line.text) <= rect.width()
                                 ? line.text
                                 : metrics.elidedText(line.text, Qt::ElideRight, rect.width());
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, text);
        top += step;
    }
    painter.restore();
}

QFont CalendarValueItemBuilder::fittedFont(const QString& text, int width)
{
    constexpr qreal kSmallestPointSize = 6;
    QFont font = CalendarValueItemBuilderDetails::font();
    // Exact widths: the rounded ones let a text through that eliding then cuts.
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    if (advance <= width)
        return font;
    // Text widths scale with the size up to hinting; the check below takes
    // the rounding up of the smaller size's glyphs into account.
    qreal size = std::max(kSmallestPointSize, std::floor(font.pointSizeF() * width / advance * 4) / 4);
    font.setPointSizeF(size);
    while (size > kSmallestPointSize && QFontMetricsF(font).horizontalAdvance(text) > width) {
        size = std::max(kSmallestPointSize, size - 0.25);
        font.setPointSizeF(size);
    }
    return font;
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
