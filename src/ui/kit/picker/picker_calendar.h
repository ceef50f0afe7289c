#pragma once

#include <QCalendarWidget>

namespace zv {

/// The month calendar of the date picker sheet, its weeks starting on the
/// user's first day of the week, in the theme's colours with
/// the secondary colour as its accent: the chosen day on a filled circle,
/// today in the accent colour.
///
/// It reports a choice only when the user makes one: dayChosen for a click
/// on a day or Enter on the highlighted day (a double click does not choose
/// twice), yearChosen when its year field closes on another year. Turning
/// pages with the arrows or the month menu chooses nothing.
class PickerCalendar final : public QCalendarWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PickerCalendar)

public:
    explicit PickerCalendar(QWidget* parent = nullptr);

Q_SIGNALS:
    void dayChosen(QDate date);
    void yearChosen(int year);

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTheme();

    QWidget* m_yearEdit = nullptr;
    int m_yearAtEditStart = 0;
    bool m_yearPicked = false;
};

} // namespace zv
