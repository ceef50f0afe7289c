#pragma once

#include <QMap>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace zv {

class BillGroupDay;
class CalendarValueItemBuilder;

/// The day cells of a month, seven to a row, painted in one widget: blank
/// cells first, then day 1 to the last day, each with its amounts. Its
/// height follows its width through the cell aspect ratio. A click is
/// reported once the double-click interval has passed without a second
/// click; a double click is reported instead of it.
class CalendarDayGrid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarDayGrid)

public:
    static constexpr int kSpacing = 4;

    using DayReport = std::function<void(int day)>;

    CalendarDayGrid(DayReport onClick, DayReport onDoubleClick, QWidget* parent = nullptr);
    ~CalendarDayGrid() override;

    void setMonth(int blanks, int days, QMap<int, std::shared_ptr<BillGroupDay>> groups, int selectedDay);
    void setAspectRatio(double ratio);
    double aspectRatio() const { return m_aspect; }
    int cellCount() const { return m_blanks + m_days; }
    int blanks() const { return m_blanks; }
    /// The rectangle of a day's cell; empty for no such day.
    QRect dayRect(int day) const;
    /// The day under a point, 0 for none.
    int dayAt(const QPoint& point) const;

    /// The height of the cells at a width; the grid takes it whenever its width changes.
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QSizeF cellSize(int width) const;
    void followWidth();
    int rows() const { return (cellCount() + 6) / 7; }

    DayReport m_onClick;
    DayReport m_onDoubleClick;
    std::unique_ptr<CalendarValueItemBuilder> m_values;
    int m_blanks = 0;
    int m_days = 0;
    int m_selected = -1;
    double m_aspect = 1.0;
    QMap<int, std::shared_ptr<BillGroupDay>> m_groups;
    QTimer m_clickTimer;
    int m_pendingDay = 0;
    bool m_afterDoubleClick = false;
};

} // namespace zv
