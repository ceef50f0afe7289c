/*
 * Paints one month of days and turns mouse input into a chosen day or a change of month. m_month
 * is the 1st of the shown month and m_focused lies inside that month. Month changes go through
 * slideTo, which switches both at once and leaves only the painting to the animation, so sizes and
 * hit tests already answer for the new month during a slide. A click just reports its day; the
 * focus moves when setFocusedDay is called or the grid pages.
 */
#include "ui/calendar/calendar_month_grid.h"

#include "model/billlist/bill_group_day.h"
#include "ui/calendar/calendar_item_with_detail_widget.h"
#include "ui/theme/theme_helper.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace zv {

CalendarMonthGrid::CalendarMonthGrid(QDate firstDay, QDate lastDay, QDate focusedDay, QWidget* parent)
    : QWidget(parent), m_first(firstDay), m_last(lastDay)
{
    setObjectName(QStringLiteral("CalendarMonthGrid"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Drags are followed from the press on; moves without a press are ignored.
    setMouseTracking(true);
    // std::clamp requires that m_first is not after m_last, so the caller must pass the range in
    // order. The later clamps depend on this too.
    m_focused = std::clamp(focusedDay, m_first, m_last);
    m_month = monthOf(m_focused);
    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(kSlideMs);
    m_slide->setStartValue(0.0);
    m_slide->setEndValue(1.0);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        m_slideDirection = 0;
        update();
    });
}

CalendarMonthGrid::~CalendarMonthGrid() = default;

void CalendarMonthGrid::setGroupLookup(GroupLookup lookup)
{
    m_lookup = std::move(lookup);
    update();
}

void CalendarMonthGrid::setWeekStart(int day)
{
    // A value outside 1 to 7 falls back to Monday.
    const int start = (day >= 1 && day <= 7) ? day : 1;
    if (start == m_weekStart)
        return;
    m_weekStart = start;
    // Another week start changes the number of leading days and can add or remove a week row, so
    // the height hint may be out of date.
    updateGeometry();
    update();
}

void CalendarMonthGrid::setCellSize(double width, double height)
{
    if (qFuzzyCompare(width, m_cellWidth) && qFuzzyCompare(height, m_rowHeight))
        return;
    m_cellWidth = width;
    m_rowHeight = height;
    updateGeometry();
    update();
}

void CalendarMonthGrid::setFocusedDay(const QDate& day)
{
    if (!day.isValid())
        return;
    const QDate focused = std::clamp(day, m_first, m_last);
    // Within the shown month the focus moves without a slide and without a call to
    // m_onPageChanged.
    if (monthOf(focused) == m_month) {
        m_focused = focused;
        update();
        return;
    }
    slideTo(monthOf(focused), focused);
}

bool CalendarMonthGrid::canPage(int step) const
{
    const QDate target = m_month.addMonths(step);
    // Compares months, not days, so a month that lies only partly in the range can still be shown.
    // With a first day of 15 March, March is reachable although its 1st is not in the range.
    return target >= monthOf(m_first) && target <= monthOf(m_last);
}

bool CalendarMonthGrid::page(int step)
{
    if (!canPage(step))
        return false;
    const QDate target = m_month.addMonths(step);
    // The clamp matters in the range's first month: if the range starts on the 15th, paging there
    // focuses the 15th instead of the 1st.
    slideTo(target, std::clamp(target, m_first, m_last));
    return true;
}

bool CalendarMonthGrid::previousPage()
{
    return page(-1);
}

bool CalendarMonthGrid::nextPage()
{
    return page(1);
}

void CalendarMonthGrid::slideTo(const QDate& month, const QDate& focused)
{
    // The old month has to be saved before m_month is overwritten, because paintEvent draws both
    // during the slide.
    m_fromMonth = m_month;
    m_slideDirection = month > m_month ? 1 : -1;
    m_month = month;
    m_focused = focused;
    updateGeometry();
    // Restarts a slide that is still running. Stopping an animation before its end does not emit
    // finished, so the direction set above is not reset to 0.
    m_slide->stop();
    m_slide->start();
    // Reported last, so a callback that reads the grid or moves the focus again finds the new
    // month in place.
    if (m_onPageChanged)
        m_onPageChanged(m_focused);
}

bool CalendarMonthGrid::isAnimating() const
{
    return m_slide->state() == QAbstractAnimation::Running;
}

int CalendarMonthGrid::rowsOf(const QDate& month) const
{
    const int lead = firstShownDayOf(month).daysTo(month);
    // Adding 6 rounds up to whole weeks. With Monday first, a 31-day month starting on a Saturday
    // has 5 leading days, and (5 + 31 + 6) / 7 gives 6 rows; a 28-day month starting on a Monday
    // gives 34 / 7, so 4.
    return (lead + month.daysInMonth() + 6) / 7;
}

int CalendarMonthGrid::rowCount() const
{
    return rowsOf(m_month);
}

QDate CalendarMonthGrid::firstShownDayOf(const QDate& month) const
{
    // The added 7 keeps the remainder from being negative. With Sunday first (7) and a month
    // starting on a Wednesday (3), (3 - 7 + 7) % 7 gives 3 leading days.
    const int lead = (month.dayOfWeek() - m_weekStart + 7) % 7;
    return month.addDays(-lead);
}

QDate CalendarMonthGrid::firstShownDay() const
{
    return firstShownDayOf(m_month);
}

double CalendarMonthGrid::left() const
{
    // Centres the seven columns. When they are wider than the widget they start at 0, so the
    // overflow is cut on the right only.
    return std::max(0.0, (width() - 7 * m_cellWidth) / 2);
}

QRectF CalendarMonthGrid::dayRect(const QDate& day) const
{
    const qint64 index = firstShownDay().daysTo(day);
    // Days of the neighbouring months that appear in the outer rows get a rectangle too; a day
    // outside the rows gets a null one.
    if (index < 0 || index >= rowCount() * 7)
        return {};
    return QRectF(left() + (index % 7) * m_cellWidth, kWeekdayHeight + (index / 7) * m_rowHeight, m_cellWidth,
                  m_rowHeight);
}

QDate CalendarMonthGrid::dayAt(const QPointF& point) const
{
    // Points above or left of the cells must be rejected before the division, because int()
    // truncates towards zero and would put a point half a cell to the left into column 0. The size
    // tests prevent a division by zero.
    if (point.y() < kWeekdayHeight || point.x() < left() || m_cellWidth <= 0 || m_rowHeight <= 0)
        return {};
    const int column = int((point.x() - left()) / m_cellWidth);
    const int row = int((point.y() - kWeekdayHeight) / m_rowHeight);
    if (column >= 7 || row >= rowCount())
        return {};
    return firstShownDay().addDays(row * 7 + column);
}

QSize CalendarMonthGrid::sizeHint() const
{
    return {int(std::ceil(7 * m_cellWidth)), int(std::ceil(kWeekdayHeight + rowCount() * m_rowHeight))};
}

QSize CalendarMonthGrid::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void CalendarMonthGrid::paintMonth(QPainter& painter, const QDate& month, double dx) const
{
    const QDate start = firstShownDayOf(month);
    const int rows = rowsOf(month);
    for (int i = 0; i < rows * 7; ++i) {
        const QDate day = start.addDays(i);
        const QRectF rect(left() + dx + (i % 7) * m_cellWidth, kWeekdayHeight + (i / 7) * m_rowHeight, m_cellWidth,
                          m_rowHeight);
        CalendarItemWithDetailWidget::Cell cell;
        cell.date = day;
        cell.inMonth = day.month() == month.month() && day.year() == month.year();
        // Neighbouring months' days get neither the selection nor a group. The focused day can
        // appear in two months during a slide, and this way only its own month highlights it.
        cell.selected = cell.inMonth && day == m_focused;
        if (cell.inMonth && m_lookup)
            cell.group = m_lookup(day);
        CalendarItemWithDetailWidget::paintCell(painter, rect, cell, font());
    }
}

void CalendarMonthGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeData& theme = ThemeHelper::currentTheme();
    // Weekday names in the hint style, weekends alike.
    QFont weekdayFont = font();
    weekdayFont.setPointSize(theme.bodySmall.size);
    painter.setFont(weekdayFont);
    painter.setPen(theme.hintColor);
    const QLocale locale;
    for (int i = 0; i < 7; ++i) {
        // Maps a column to Qt's weekday numbers 1 to 7. With m_weekStart 7, column 0 gives 6 % 7 +
        // 1 = 7 and column 1 gives 7 % 7 + 1 = 1.
        const int weekday = (m_weekStart - 1 + i) % 7 + 1;
        painter.drawText(QRectF(left() + i * m_cellWidth, 0, m_cellWidth, kWeekdayHeight), Qt::AlignCenter,
                         locale.dayName(weekday, QLocale::ShortFormat));
    }
    painter.setClipRect(QRectF(0, kWeekdayHeight, width(), height() - kWeekdayHeight));
    const double w = width();
    if (isAnimating() && m_slideDirection != 0) {
        const double t = m_slide->currentValue().toDouble();
        // The new month moves in from the side of travel with the old one exactly one width ahead
        // of it. Going forward at width 336 and t 0.25, the new month is at 252 and the old one at
        // 252 - 336 = -84.
        const double offset = m_slideDirection * w * (1 - t);
        paintMonth(painter, m_fromMonth, offset - m_slideDirection * w);
        paintMonth(painter, m_month, offset);
    } else {
        paintMonth(painter, m_month, m_drag);
        if (m_dragging && m_drag != 0) {
            // Dragging left uncovers the next month on the right, dragging right the previous one
            // on the left. At the end of the range no neighbour is drawn and the shown month moves
            // alone.
            const int step = m_drag < 0 ? 1 : -1;
            if (canPage(step))
                paintMonth(painter, m_month.addMonths(step), m_drag + (step > 0 ? w : -w));
        }
    }
}

void CalendarMonthGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_dragging = false;
    m_drag = 0;
    m_pressAt = event->position();
}

void CalendarMonthGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPointF delta = event->position() - m_pressAt;
    // Only horizontal drags page the grid.
    if (!m_dragging && std::abs(delta.x()) > 8 && std::abs(delta.x()) > std::abs(delta.y()))
        m_dragging = true;
    if (m_dragging) {
        m_drag = delta.x();
        update();
    }
}

void CalendarMonthGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    // A press that became a drag selects no day, even if the pointer came back to where it
    // started. A drag shorter than kDragDistance returns the month to its place with the repaint
    // below.
    if (m_dragging) {
        // The offset is copied and the drag state cleared before paging, since slideTo calls
        // m_onPageChanged and the callback should not meet a drag that is over.
        const double drag = m_drag;
        m_dragging = false;
        m_drag = 0;
        if (drag <= -kDragDistance)
            nextPage();
        else if (drag >= kDragDistance)
            previousPage();
        update();
        return;
    }
    const QDate day = dayAt(event->position());
    // dayAt knows nothing of the allowed range, so it is checked here. A neighbouring month's day
    // inside the range is reported like any other.
    if (!day.isValid() || day < m_first || day > m_last)
        return;
    if (m_onDaySelected)
        m_onDaySelected(day);
}

} // namespace zv
