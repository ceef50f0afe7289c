#pragma once

#include <QDate>
#include <QStringList>
#include <QWidget>
#include <memory>

class QPainter;

namespace zv {

class BillGroupDay;

/// One day of the calendar view's grid: the day of the month and, under
/// it, the day's spending ("-") and income ("+") when above 0. The grid
/// paints its cells through `paintCell`; the widget shows one cell alone.
class CalendarItemWithDetailWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarItemWithDetailWidget)

public:
    struct Cell
    {
        QDate date;
        bool selected = false;
        bool inMonth = true;
        std::shared_ptr<const BillGroupDay> group;
    };

    /// No width is imposed for a width of 0 or less.
    CalendarItemWithDetailWidget(double width, Cell cell, QWidget* parent = nullptr);

    /// The three lines: the two-digit day, then the spending and income
    /// lines that apply, then empty lines.
    static QStringList lines(const Cell& cell);
    static void paintCell(QPainter& painter, const QRectF& rect, const Cell& cell, const QFont& base);

    const Cell& cell() const { return m_cell; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_width;
    Cell m_cell;
};

} // namespace zv
