#pragma once

#include <QWidget>
#include <functional>

namespace zv {

/// The day-of-month sheet: its title, then the days 1 to `lastDay` in a
/// fixed grid of seven columns (12 apart both ways), the selected day on
/// the accent colour. A tap hands the day to the callback; the sheet never
/// closes itself, the caller closes it and takes the value.
///
/// A cell is wider than high on large windows: 1.8 on a desktop-wide window
/// in landscape, 2.8 on a tablet-wide one in landscape, 1.4 on either in
/// portrait, square on a phone.
class ChooseDateSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseDateSheet)

public:
    static constexpr int kColumns = 7;
    static constexpr int kGap = 12;
    static constexpr int kPadding = 16;

    /// `selectedDay` outside 1..`lastDay` highlights nothing.
    ChooseDateSheet(std::function<void(int day)> onSelected, const QString& title, int selectedDay,
                    int lastDay, QWidget* parent = nullptr);

    /// The width-to-height ratio of a cell in a window of that size.
    static double cellRatio(const QSizeF& window);

    int lastDay() const { return m_lastDay; }
    int selectedDay() const { return m_selectedDay; }
    int rowCount() const;
    /// The day's cell inside the grid widget; empty for a day not shown.
    QRect cellRect(int day) const;
    /// The day under a point of the grid widget; 0 for none.
    int dayAt(const QPoint& point) const;
    QWidget* grid() const { return m_grid; }
    /// Taps a day as the user would.
    void tapDay(int day);

private:
    std::function<void(int)> m_onSelected;
    int m_selectedDay;
    int m_lastDay;
    QWidget* m_grid = nullptr;
};

} // namespace zv
