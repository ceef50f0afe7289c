#pragma once

#include "model/stat/time_range_statistics.h"
#include "ui/statistics/stat_card_surface.h"
#include "ui/theme/theme_data.h"

#include <functional>

class QVBoxLayout;

namespace zv {

class PieChartWidget;
class SwitchButton;
class TapSurface;

/// The member card of the statistics page: the title, the pie of the
/// members' spending or income (its own type, 0 at first), the Expense /
/// Income switch and one row per member of the run (also those at 0) with
/// the amount and an arrow; a row tap reports its member. New statistics
/// from the page keep the type.
class MemberPieChartWrapper final : public StatCardSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberPieChartWrapper)

public:
    static constexpr const char* kSeriesId = "MemberStats";
    static constexpr QRgb kEmptyColor = 0xFFEEEEEE;

    MemberPieChartWrapper(const TimeRangeStatistics& statistics, std::function<void(const MemberStat&)> onTapMember,
                          QWidget* parent = nullptr);

    /// Size 10 in the theme's large body colour, fully opaque.
    static TextStyle getPieChartOutsideLabelStyle(const QWidget* context);
    /// The pie of the members above 0 for `type`, or a grey disc when none is.
    static PieChartWidget* buildMemberPieChart(QWidget* context, const QList<MemberStat>& members, double total,
                                               int type);

    int type() const { return m_type; }
    void setStatistics(const TimeRangeStatistics& statistics);
    void onSwitchType(int type);

    PieChartWidget* pie() const { return m_pie; }
    SwitchButton* switchButton() const { return m_switch; }
    QList<TapSurface*> memberRows() const { return m_rows; }

private:
    void rebuild();
    TapSurface* buildRow(const MemberStat& member, bool last);

    int m_type = 0;
    QList<MemberStat> m_members;
    double m_totalSpend = 0;
    double m_totalIncome = 0;
    std::function<void(const MemberStat&)> m_onTapMember;
    QVBoxLayout* m_column = nullptr;
    PieChartWidget* m_pie = nullptr;
    SwitchButton* m_switch = nullptr;
    QList<TapSurface*> m_rows;
};

} // namespace zv
