#pragma once

#include "model/stat/time_range_statistics.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zv {

class SwitchButton;

/// The category pie chart of the home month on the desktop dashboard, with
/// a legend of the top five categories and a switch between spending and
/// income. The statistics are computed once per published home month,
/// after the card is drawn, and kept across kind switches.
class CategoryPieChartDashBoard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryPieChartDashBoard)

public:
    enum class Status
    {
        Loading,
        Failed,
        Ready,
    };
    /// Computes the statistics of the home month's bills; none when it failed.
    using Compute = std::function<std::optional<TimeRangeStatistics>()>;

    explicit CategoryPieChartDashBoard(QWidget* parent = nullptr);
    ~CategoryPieChartDashBoard() override;

    /// Replaces the computation (tests); an empty one restores the default.
    static void setComputeForTests(Compute compute);

    /// 0 spending, 1 income.
    int kind() const { return m_kind; }
    void setKind(int kind);
    Status status() const { return m_status; }
    /// How many times the statistics were computed.
    int computations() const { return m_computations; }
    const std::optional<TimeRangeStatistics>& statistics() const { return m_stats; }
    SwitchButton* switchButton() const { return m_switch; }
    QWidget* area() const { return m_area; }

private:
    void recompute();
    void computeNow(int generation);
    void rebuildArea();
    void showAreaChildren();

    int m_kind = 0;
    Status m_status = Status::Loading;
    int m_computations = 0;
    int m_generation = 0;
    std::optional<TimeRangeStatistics> m_stats;
    QWidget* m_area = nullptr;
    SwitchButton* m_switch = nullptr;
};

} // namespace zv
