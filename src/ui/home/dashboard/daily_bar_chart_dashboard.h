#pragma once

#include "model/stat/day_stat.h"

#include <QList>
#include <QWidget>

#include <limits>

namespace zv {

class DailyChartBarWrapper;
class HomePageDataList;
class PlainLabel;

/// The daily spending bars of the home month on the desktop dashboard,
/// over the book's month, with the month's largest and smallest spending.
class DailyBarChartDashBoard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DailyBarChartDashBoard)

public:
    /// The day statistics and the extremes of one home month list.
    struct Summary
    {
        QList<DayStat> days;
        double largest = 0;
        double smallest = std::numeric_limits<double>::max();
    };

    explicit DailyBarChartDashBoard(QWidget* parent = nullptr);
    ~DailyBarChartDashBoard() override;

    static Summary summarize(const HomePageDataList& data);
    /// "Largest: x", with " Smallest: y" when there is a smallest spending.
    static QString extremesText(const Summary& summary);
    QString shownExtremes() const;
    /// The bar chart drawn now.
    QWidget* chart() const;

private:
    void rebuild();

    PlainLabel* m_extremes = nullptr;
    DailyChartBarWrapper* m_chart = nullptr;
};

} // namespace zv
