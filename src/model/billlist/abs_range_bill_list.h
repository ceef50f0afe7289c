#pragma once

#include "model/asset.h"
#include "model/bill.h"
#include "model/billlist/abs_bill_group.h"
#include "model/billlist/bill_list_row.h"
#include "model/billlist/month_bill_source.h"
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
///
/// A month-grouped list can instead read its months from a `MonthBillSource`
/// (`refreshByMonth`): it then holds only the bills of its open groups, and
/// a closed group's header reads its month's totals when first asked
/// (`AbsBillGroup::totals`). The list's own totals and type counts then
/// cover the open groups only, and it keeps no category totals. An open
/// group's bills may come in outline (`MonthBillSource::outlineOfMonth`):
/// they give the same totals and rows, and the rows a view shows are made
/// whole with `completeBills` before they are drawn. An open month whose
/// totals the source keeps (`MonthBillSource::keptTotals`) is read a part
/// at a time (`MonthBillSource::partOfMonth`): its header and the list's
/// totals and type counts take the kept totals, its rows end where the
/// parts read so far do, and `fetchMore` reads on and appends the rest
/// (then the groups after it).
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
    /// Replaces the bills with these shared ones, which the list then holds
    /// (and changes: it marks each group's last row), and rebuilds.
    void refreshShared(QList<std::shared_ptr<Bill>>&& bills);
    /// Reads the month list from `source` and rebuilds, reading only the
    /// bills of open groups; a later toggle reads a group when it opens.
    /// Nothing for a list that does not group by month.
    void refreshByMonth(std::shared_ptr<MonthBillSource> source);
    /// Whether the list reads its groups from a month source.
    bool readsByMonth() const { return m_months != nullptr; }
    /// Makes those of the given row bills that are still outlines whole
    /// (one read for all); nothing for the others or a list of whole bills.
    void completeBills(const QList<std::shared_ptr<Bill>>& rowBills);
    /// Whether the bill is one of this list's rows still in outline.
    bool isOutline(const Bill* bill) const;
    /// The ids of the outlines made whole so far since the months were
    /// read, in that order (benchmarks).
    QList<qint64> completedIds() const;
    /// Whether a month read in parts has rows still to read (the rows then
    /// end before that month's end, and the groups after it are not in
    /// the rows yet).
    bool canFetchMore() const;
    /// Reads on until at least one more row is built (or the months end)
    /// and appends the rows: the rows before stay as they were. How many.
    qsizetype fetchMore();
    /// The bills of the list: those held, and those of the months read in
    /// parts still to read.
    qint64 billCount() const;
    /// A part of a month read, from the month's first bill or after one.
    struct PartRead
    {
        qint64 head = 0;
        std::optional<MonthBillSource::Position> after;
        int count = 0;
    };
    /// The parts read since the months were read, in that order (benchmarks).
    QList<PartRead> partReads() const;
    /// Whether groups are calendar months, so the list can read by month.
    virtual bool groupsByMonth() const { return false; }
    /// Adds bills at the end and rebuilds. The four changes below work on
    /// a list of given bills; a list reading by month reads its months
    /// again instead (the table holds the change by the time it is told).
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
    struct MonthState;
    class RowBuilder;

    void setup();
    void setupByMonth();
    /// Appends the rows of the planned groups, up to the end of what a
    /// month read in parts has read.
    void addPlannedRows();
    /// Reads the next part of the month the rows stop in, and adds rows.
    void readNextPart();
    /// Opens a group (header row, collapse key) for a bill, returns it.
    std::shared_ptr<AbsBillGroup> openGroup(const Bill& first, RowBuilder& rows, bool& storedNewKey);
    /// A group for a bill, with its collapse key stored when collapsing.
    std::shared_ptr<AbsBillGroup> makeGroup(const Bill& first, bool& storedNewKey);
    void addTotals(const Bill& bill, StatSet& group, const std::optional<QString>& convertCurrency);

    std::shared_ptr<MonthState> m_months; // set while reading by month

    /// Empties the bills and rows, a large list's on a worker thread.
    void letGoOfBills();
};

} // namespace zv
