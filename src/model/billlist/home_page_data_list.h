#pragma once

#include "model/billlist/abs_range_bill_list.h"
#include "model/filter/date_filter.h"

#include <memory>
#include <optional>

namespace zv {

/// What the home page shows for its period: the period and a grouped bill
/// list of the kind that suits it (by month for a whole year, else by day
/// without the year). The kind is chosen once, by the constructor; make a
/// new data list when the kind of period changes.
class HomePageDataList final
{
public:
    DateFilter filter;
    std::unique_ptr<AbsRangeBillList> list;

    explicit HomePageDataList(const DateFilter& filter);

    /// Stores the filter and refreshes the list with the bills.
    void refresh(const QList<Bill>& bills, const DateFilter& filter);
    /// The same with the bills moved in: a month read only to be shown here
    /// is not copied.
    void refresh(QList<Bill>&& bills, const DateFilter& filter);
    /// The same with bills read straight into shared ones, which the list
    /// then holds.
    void refreshShared(QList<std::shared_ptr<Bill>>&& bills, const DateFilter& filter);
    /// Appends the bill and rebuilds; always true.
    bool append(const Bill& bill);
    bool remove(const Bill& bill);
    bool update(const std::optional<Bill>& bill);
    /// Adds the bill where the load query would have put it (newest first:
    /// time, then pack id, then id, all descending), so a day keeps exactly
    /// one group, and rebuilds.
    void insert(const Bill& bill);
    /// Moves a listed bill with the same id to the edited bill's place in
    /// that order and rebuilds; false (nothing changes) when none is listed.
    bool replace(const Bill& bill);
    /// Whether a bill with the same id is listed.
    bool contains(const Bill& bill) const;
    /// Whether `a` comes before `b` in the list order.
    static bool sortsBefore(const Bill& a, const Bill& b);

    /// Rows of the list: group headers, bills and pack rows.
    int size() const;
    std::optional<BillListRow> item(int index) const;
    bool isEmpty() const { return size() == 0; }
    double totalIncome() const;
    double totalSpend() const;
    /// The balance of the period.
    double getYuE() const;
};

} // namespace zv
