#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QFont;
class QPainter;
class QRect;

namespace zv {

class BillGroupDay;

/// Draws the amounts inside a calendar cell of a day (none: a day without bills).
class CalendarValueItemBuilder
{
public:
    /// One line of a cell.
    struct Line
    {
        QString text;
        QColor color;
    };

    virtual ~CalendarValueItemBuilder() = default;

    /// The lines of the day's cell, top to bottom.
    virtual QList<Line> lines(const BillGroupDay* group, bool selected) const = 0;
    /// Paints the lines from the top of `rect`, centred.
    void paint(QPainter& painter, const QRect& rect, const BillGroupDay* group, bool selected) const;
    /// The height of the lines.
    int height(const BillGroupDay* group, bool selected) const;
    /// The distance from one line to the next.
    static int lineStep();
    /// The cell's font, made smaller where `text` would not fit `width` in it: an
    /// amount in a narrow cell is shown whole rather than cut.
    static QFont fittedFont(const QString& text, int width);

protected:
    CalendarValueItemBuilder() = default;
    CalendarValueItemBuilder(const CalendarValueItemBuilder&) = default;
    CalendarValueItemBuilder& operator=(const CalendarValueItemBuilder&) = default;
};

} // namespace zv
