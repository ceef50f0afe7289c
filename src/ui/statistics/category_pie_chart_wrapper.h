#pragma once

#include "model/stat/time_range_statistics.h"
#include "ui/statistics/stat_card_surface.h"

#include <functional>

namespace zv {

class PieChartWidget;
class SwitchButton;

/// The category pie card of the statistics page: the title, the pie of the
/// spending (type 0) or income categories with the total in its centre and,
/// with `showSwitch`, the Expense / Income switch. Only its top corners are
/// rounded: the page continues it with the category rows. It keeps no type
/// of its own: a tap reports the new type and the page builds the card again.
class CategoryPieChartWrapper final : public StatCardSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryPieChartWrapper)

public:
    CategoryPieChartWrapper(bool showSwitch, int type, const TimeRangeStatistics& statistics,
                            std::function<void(int)> onTypeChanged, QWidget* parent = nullptr);

    PieChartWidget* pie() const { return m_pie; }
    SwitchButton* switchButton() const { return m_switch; }

private:
    void onSwitchType(int type);

    int m_type;
    std::function<void(int)> m_onTypeChanged;
    PieChartWidget* m_pie = nullptr;
    SwitchButton* m_switch = nullptr;
};

} // namespace zv
