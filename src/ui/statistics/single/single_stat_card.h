#pragma once

#include "model/billlist/abs_range_bill_list.h"
#include "model/filter/date_filter.h"
#include "ui/statistics/single/single_state_page_header.h"
#include "ui/statistics/single/single_stat_item.h"

#include <QWidget>
#include <memory>

namespace zv {

class SingleStatCategoryPieChart;
class SingleStatTimeBarChart;

/// The statistics card of a single-item page: the figure grid, then the
/// time bar chart and the category pie, stacked on phones and tablets and
/// side by side on the desktop. The pie is left out when the list has no
/// category totals at all.
class SingleStatCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleStatCard)

public:
    SingleStatCard(const SingleStatItem& item, const DateFilter& date, std::shared_ptr<AbsRangeBillList> list,
                   SingleStatePageHeader::OnTap onFigureTap, const QSizeF& window, QWidget* parent = nullptr);

    SingleStatePageHeader* header() const { return m_header; }
    SingleStatTimeBarChart* timeChart() const { return m_time; }
    /// None without category totals.
    SingleStatCategoryPieChart* pieChart() const { return m_pie; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SingleStatePageHeader* m_header = nullptr;
    SingleStatTimeBarChart* m_time = nullptr;
    SingleStatCategoryPieChart* m_pie = nullptr;
};

} // namespace zv
