#pragma once

#include "model/asset.h"
#include "model/bill.h"
#include "model/billlist/abs_bill_group.h"
#include "model/billlist/bill_list_row.h"
#include "model/stat/category_stat.h"
#include "model/stat/stat_set.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>

namespace zv {

/// An ordered list of bills turned into what a bill list screen shows: the
/// bills split into groups (a subclass decides by day, month, statement
/// period or one group), a flat list of rows with each group's header
/// followed by its bills, runs of reimbursement records of one pack folded
/// into one pack row, and groups that can be collapsed to their header.
///
/// Every change rebuilds everything from `bills`, in the caller's order
/// (the list never sorts). While building, the list totals every group and
/// the whole list, totals spending and income per category, remembers the
/// row of each group's header and counts the bills of each type. Collapsed
/// groups show no bill rows but are totalled all the same.
class AbsRangeBillList
{
public:
    std::optional<Asset> asset;
    std::optional<QString> currency; // none: the base currency, read at every rebuild
    bool collapseEnabled = false;
    bool defaultCollapsed = false;
    QHash<QString, bool> collapseMap; // kept across rebuilds
    StatSet stat;
    QList<std::shared_ptr<Bill>> bills;
    QList<BillListRow> rows;
    QMap<int, QMap<qint64, CategoryStat>> cateStatMap; // bill type -> category id -> totals
    QMap<QDate, int> groupPosMap;                      // date of a group's first bill -> header row
    QMap<int, int> typeCountMap;

    virtual ~AbsRangeBillList() = default;

    /// Replaces the bills and rebuilds.
    void refresh(const QList<Bill>& bills = {});
    /// Replaces the bills with these, moved in rather than copied (a list
    /// of an account's bills is read only to be put here), and rebuilds.
    void refresh(QList<Bill>&& bills);
    /// Adds bills at the end and rebuilds.
    void append(const QList<Bill>& more);
    /// Puts the bill before the bill at `index` (at the end past the last)
    /// and rebuilds.
    void insert(qsizetype index, const Bill& bill);
    /// Removes the first bill with the same id and rebuilds; false when none.
    bool remove(const Bill& bill);
    /// Replaces the bill with the same id, in place, and rebuilds; false for
    /// none or when no bill has that id.
    bool update(const std::optional<Bill>& bill);
    /// Empties the totals and rows.
    virtual void reset();

    /// Enables collapsing, with groups after the first new one collapsed.
    void setCollapseParam();
    /// Forgets every collapsed state.
    void resetGroupCollapsed() { collapseMap.clear(); }
    bool isGroupCollapsed(const AbsBillGroup& group) const;
    /// Flips a group's collapsed state and rebuilds; nothing while collapsing is off.
    void toggleGroupCollapse(const AbsBillGroup& group);
    /// The header row of the group opened by a bill on the local date of `time`.
    std::optional<int> getGroupIndex(qint64 time) const;

    /// The list's asset id, -1 without an asset.
    qint64 assetId() const { return asset ? asset->assetId : -1; }

protected:
    AbsRangeBillList(std::optional<Asset> asset, std::optional<QString> currency);
    Q_DISABLE_COPY_MOVE(AbsRangeBillList)

    /// Whether `bill` belongs to the group of `previous` (none for the first bill).
    virtual bool isSameGroup(const Bill& bill, const Bill* previous) = 0;
    virtual std::shared_ptr<AbsBillGroup> buildNewGroup(const Bill& bill) = 0;

    /// The asset's currency, or the base currency when it has none; none without an asset.
    static std::optional<QString> currencyOf(const std::optional<Asset>& asset);

private:
    void setup();
    void addTotals(const Bill& bill, StatSet& group, const QString& convertCurrency);
    void onAddCategoryStat(const Bill& bill, double amount);
};

} // namespace zv
