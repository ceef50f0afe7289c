/*
 * Draws one calendar day as three centred lines: the day number and up to two amounts. The static
 * paintCell holds all the drawing, so a grid can paint many cells with a single painter, while a
 * widget instance passes its own stored cell and font to the same function. The texts come from
 * lines, and paintCell relies on their fixed count and on their leading sign.
 */
#include "ui/calendar/calendar_item_with_detail_widget.h"

#include "core/date_utils.h"
#include "core/format_money.h"
#include "model/billlist/bill_group_day.h"
#include "ui/kit/page_helpers.h"
#include "ui/theme/theme_helper.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace zv {

namespace {

QString calendarAmount(double value)
{
    MoneyFormatOptions options;
    options.keepInt = true;
    options.withThousands = false;
    return formatMoney(value, options);
}

} // namespace

CalendarItemWithDetailWidget::CalendarItemWithDetailWidget(double width, Cell cell, QWidget* parent)
    : QWidget(parent), m_width(width), m_cell(std::move(cell))
{
    setObjectName(QStringLiteral("CalendarItemWithDetailWidget"));
    if (m_width > 0)
        setFixedWidth(int(m_width));
}

QStringList CalendarItemWithDetailWidget::lines(const Cell& cell)
{
    QStringList out{twoDigits(cell.date.day())};
    if (cell.group) {
        const double spend = cell.group->stat.totalSpend();
        const double income = cell.group->stat.totalIncome();
        // The two amounts are tested separately, so a day with income but no spending has its
        // income in the second line and an empty third one.
        if (spend > 0)
            out << QLatin1Char('-') + calendarAmount(spend);
        if (income > 0)
            out << QLatin1Char('+') + calendarAmount(income);
    }
    // paintCell reads indexes 1 and 2 without a check, so the list must be padded to three entries
    // even when the day has no group.
    while (out.size() < 3)
        out << QString();
    return out;
}

// Leaves the painter's font and pen changed, so a caller that draws text afterwards has to set its
// own.
void CalendarItemWithDetailWidget::paintCell(QPainter& painter, const QRectF& rect, const Cell& cell,
                                             const QFont& base)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    const QColor selectedColor = theme.scheme.secondary;
    if (cell.selected) {
        QColor fill = selectedColor;
        fill.setAlphaF(0.2);
        QPainterPath path;
        path.addRoundedRect(rect.adjusted(1, 1, -1, -1), 2, 2);
        painter.fillPath(path, fill);
    }
    const QStringList texts = lines(cell);
    QFont dayFont = base;
    dayFont.setWeight(QFont::Medium);
    QFont amountFont = base;
    amountFont.setPointSize(8);
    const QFontMetricsF dayMetrics(dayFont);
    const QFontMetricsF amountMetrics(amountFont);
    // Both amount lines count even when empty, which keeps the day numbers of a row level. In a
    // cell 56 high, a day line of 20 and amount lines of 12 make 44, so the text starts 6 below
    // the top.
    const double total = dayMetrics.height() + 2 * amountMetrics.height();
    double y = rect.top() + (rect.height() - total) / 2;

    QColor dayColor = theme.bodyLarge.color;
    if (cell.selected) {
        dayColor = selectedColor;
    } else if (!cell.inMonth) {
        dayColor = theme.bodySmall.color;
        // Scales the theme colour's own alpha instead of replacing it, so a colour that is already
        // translucent still gets fainter.
        dayColor.setAlphaF(dayColor.alphaF() * 0.5);
    }
    painter.setFont(dayFont);
    painter.setPen(dayColor);
    painter.drawText(QRectF(rect.left(), y, rect.width(), dayMetrics.height()), Qt::AlignCenter, texts.at(0));
    y += dayMetrics.height();
    painter.setFont(amountFont);
    for (int i = 1; i < 3; ++i) {
        const QString& text = texts.at(i);
        if (!text.isEmpty()) {
            // The sign written by lines decides the colour: a leading '-' gives type 0, anything
            // else type 1. The prefixes there and this test have to change together.
            const int type = text.startsWith(QLatin1Char('-')) ? 0 : 1;
            painter.setPen(cell.selected ? selectedColor : getBillColor(type));
            const QRectF box(rect.left() + 1, y, rect.width() - 2, amountMetrics.height());
            painter.drawText(box, Qt::AlignCenter,
                             amountMetrics.elidedText(text, Qt::ElideRight, box.width()));
        }
        y += amountMetrics.height();
    }
}

QSize CalendarItemWithDetailWidget::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {m_width > 0 ? int(m_width) : 48, metrics.height() * 3 + 8};
}

void CalendarItemWithDetailWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCell(painter, QRectF(rect()), m_cell, font());
}

} // namespace zv
