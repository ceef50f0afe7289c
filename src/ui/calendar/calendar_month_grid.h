#pragma once

#include <QDate>
#include <QPointF>
#include <QWidget>
#include <functional>
#include <memory>

class QVariantAnimation;

namespace zv {

class BillGroupDay;

/// A month of days painted in one widget: a row of weekday names, then as
/// many week rows as the month needs, starting on the chosen weekday, with
/// the adjacent months' days filling the first and last rows.
///
/// Days outside [first day, last day] cannot be chosen and the grid does not
/// page past their months. Paging (a horizontal drag, `previousPage`,
/// `nextPage`) focuses the 1st of the new month; moving the focus into
/// another month (`setFocusedDay`) pages there. Either way the grid slides
/// over 300 ms and reports the new focused day.
class CalendarMonthGrid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarMonthGrid)

public:
    static constexpr int kWeekdayHeight = 48;
    static constexpr int kSlideMs = 300;
    /// How far a drag must go to change the month.
    static constexpr int kDragDistance = 40;

    using GroupLookup = std::function<std::shared_ptr<const BillGroupDay>(const QDate&)>;
    using DayReport = std::function<void(const QDate&)>;

    CalendarMonthGrid(QDate firstDay, QDate lastDay, QDate focusedDay, QWidget* parent = nullptr);
    ~CalendarMonthGrid() override;

    void setGroupLookup(GroupLookup lookup);
    void setOnDaySelected(DayReport report) { m_onDaySelected = std::move(report); }
    void setOnPageChanged(DayReport report) { m_onPageChanged = std::move(report); }
    /// 1 Monday ... 7 Sunday.
    void setWeekStart(int day);
    void setCellSize(double width, double height);
    /// Moves the focus; another month pages there (animated) and reports.
    void setFocusedDay(const QDate& day);

    bool previousPage();
    bool nextPage();
    bool canPage(int step) const;

    QDate focusedDay() const { return m_focused; }
    /// The 1st of the shown month.
    QDate shownMonth() const { return m_month; }
    int weekStart() const { return m_weekStart; }
    double cellWidth() const { return m_cellWidth; }
    double rowHeight() const { return m_rowHeight; }
    /// Week rows of the shown month.
    int rowCount() const;
    /// The first day drawn (in the first row).
    QDate firstShownDay() const;
    QRectF dayRect(const QDate& day) const;
    /// The day under a point; invalid for none.
    QDate dayAt(const QPointF& point) const;
    bool isAnimating() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static QDate monthOf(const QDate& day) { return QDate(day.year(), day.month(), 1); }
    int rowsOf(const QDate& month) const;
    QDate firstShownDayOf(const QDate& month) const;
    double left() const;
    void paintMonth(QPainter& painter, const QDate& month, double dx) const;
    void slideTo(const QDate& month, const QDate& focused);
    bool page(int step);

    QDate m_first;
    QDate m_last;
    QDate m_focused;
    QDate m_month;
    QDate m_fromMonth;
    int m_slideDirection = 0;
    int m_weekStart = 1;
    double m_cellWidth = 48;
    double m_rowHeight = 56;
    GroupLookup m_lookup;
    DayReport m_onDaySelected;
    DayReport m_onPageChanged;
    QVariantAnimation* m_slide = nullptr;
    QPointF m_pressAt;
    double m_drag = 0;
    bool m_pressed = false;
    bool m_dragging = false;
};

} // namespace zv
