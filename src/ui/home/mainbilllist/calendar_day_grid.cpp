/*
 * Lays out, paints and hit-tests a month's day cells without a child widget per day. Painting and
 * mouse handling both take their geometry from dayRect(), which rests on cellSize(), so what is
 * drawn and what is clicked agree. A new width, ratio or cell count goes through followWidth(),
 * which fixes the widget's height to fit the rows. Clicks wait in m_pendingDay for a single-shot
 * timer, which a double click stops.
 */
#include "ui/home/mainbilllist/calendar_day_grid.h"

#include "model/billlist/bill_group_day.h"
#include "ui/home/mainbilllist/calendar_value_item_builder_details.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QApplication>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zv {

CalendarDayGrid::CalendarDayGrid(DayReport onClick, DayReport onDoubleClick, QWidget* parent)
    : QWidget(parent), m_onClick(std::move(onClick)), m_onDoubleClick(std::move(onDoubleClick)),
      m_values(std::make_unique<CalendarValueItemBuilderDetails>())
{
    setObjectName(QStringLiteral("CalendarDayGrid"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_clickTimer.setSingleShot(true);
    connect(&m_clickTimer, &QTimer::timeout, this, [this] {
        // Cleared before the callback runs, so the day is reported once.
        const int day = std::exchange(m_pendingDay, 0);
        if (day > 0 && m_onClick)
            m_onClick(day);
    });
}

// Defined here because the header only forward-declares the type m_values owns, and deleting it
// needs the full type.
CalendarDayGrid::~CalendarDayGrid() = default;

void CalendarDayGrid::setMonth(int blanks, int days, QMap<int, std::shared_ptr<BillGroupDay>> groups,
                               int selectedDay)
{
    // Must be worked out before the members are overwritten. The row count depends only on this
    // sum, so an equal sum keeps the height.
    const bool resized = blanks + days != cellCount();
    m_blanks = blanks;
    m_days = days;
    m_groups = std::move(groups);
    m_selected = selectedDay;
    if (resized)
        followWidth();
    update();
}

void CalendarDayGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followWidth();
}

void CalendarDayGrid::setAspectRatio(double ratio)
{
    if (qFuzzyCompare(ratio, m_aspect))
        return;
    m_aspect = ratio;
    followWidth();
    update();
}

// Six gaps separate seven columns: a width of 724 leaves 700, so cells are 100 wide, and 100 high
// at a ratio of 1.0.
QSizeF CalendarDayGrid::cellSize(int width) const
{
    const double w = (width - 6.0 * kSpacing) / 7.0;
    return {w, w / m_aspect};
}

int CalendarDayGrid::heightForWidth(int width) const
{
    const int n = rows();
    if (n == 0)
        return 0;
    // Rounded up so the last row is not cut. With 2 blanks and 31 days there are 5 rows, at 100
    // high 5 * 100 + 4 * 4 = 516.
    return int(std::ceil(n * cellSize(width).height() + (n - 1) * kSpacing));
}

void CalendarDayGrid::followWidth()
{
    // The cells keep their shape: the height follows the width the layout
    // gives, which does not depend on the height.
    const int h = heightForWidth(width() > 0 ? width() : 360);
    // Setting the height only when it differs keeps the resize events it causes from asking for
    // yet another layout.
    if (minimumHeight() != h || maximumHeight() != h)
        setFixedHeight(h);
}

QSize CalendarDayGrid::sizeHint() const
{
    const int w = width() > 0 ? width() : 360;
    return {w, heightForWidth(w)};
}

QSize CalendarDayGrid::minimumSizeHint() const
{
    return {7 * 24, 0};
}

QRect CalendarDayGrid::dayRect(int day) const
{
    if (day < 1 || day > m_days)
        return {};
    // Counts cells from 0, blanks included: with 2 blanks, day 13 has index 14 and opens the third
    // row.
    const int index = m_blanks + day - 1;
    const QSizeF cell = cellSize(width());
    const double x = (index % 7) * (cell.width() + kSpacing);
    const double y = (index / 7) * (cell.height() + kSpacing);
    return QRectF(x, y, cell.width(), cell.height()).toAlignedRect();
}

// Blank cells, and points in the gaps between cells, give 0.
int CalendarDayGrid::dayAt(const QPoint& point) const
{
    for (int day = 1; day <= m_days; ++day) {
        if (dayRect(day).contains(point))
            return day;
    }
    return 0;
}

void CalendarDayGrid::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont dayFont = FontConfigs::font(11);
    const int dayLine = QFontInfo(dayFont).pixelSize() + 3;
    for (int day = 1; day <= m_days; ++day) {
        const QRect cell = dayRect(day);
        const bool selected = m_selected == day;
        QColor fill = theme.scheme.secondary;
        fill.setAlphaF(0.2);
        QPainterPath path;
        path.addRoundedRect(QRectF(cell), 4, 4);
        painter.fillPath(path, selected ? fill : theme.cardColor);
        const QRect number(cell.left(), cell.top() + 4, cell.width(), dayLine);
        painter.setFont(dayFont);
        painter.setPen(selected ? theme.scheme.secondary : theme.palette.color(QPalette::WindowText));
        painter.drawText(number, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, QString::number(day));
        // Starts just below the number and ends on the cell's last pixel row, 2 in from each side.
        const QRect values(cell.left() + 2, number.bottom() + 1, cell.width() - 4, cell.bottom() - number.bottom());
        painter.save();
        // The amounts are drawn with TextDontClip, so the clip keeps them inside their own cell;
        // restore() lifts it for the next day.
        painter.setClipRect(cell);
        m_values->paint(painter, values, m_groups.value(day).get(), selected);
        painter.restore();
    }
}

void CalendarDayGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The release that ends a double click is no click of its own.
    if (std::exchange(m_afterDoubleClick, false))
        return;
    const int day = dayAt(event->position().toPoint());
    if (day < 1)
        return;
    // Wait for a possible second click: a double click is not also a click.
    m_pendingDay = day;
    m_clickTimer.start(QApplication::doubleClickInterval());
}

void CalendarDayGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int day = dayAt(event->position().toPoint());
    // Qt sends press, release, double click, release. The first release has started the timer, so
    // it is stopped here before it can report a click.
    m_clickTimer.stop();
    m_pendingDay = 0;
    // Set even when no day was hit, because the closing release arrives either way.
    m_afterDoubleClick = true;
    if (day > 0 && m_onDoubleClick)
        m_onDoubleClick(day);
}

} // namespace zv
