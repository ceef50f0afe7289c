#include "model/billlist/abs_range_bill_list.h"

#include "core/user_api_configs.h"
#include "model/billlist/bill_list_totals.h"

#include <QDateTime>
#include <QHash>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <vector>

namespace zv {

struct AbsRangeBillList::MonthState
{
    /// The bills of an open month that are still outlines, found by address:
    /// a month of the busiest account holds thousands, all outlines at first,
    /// and only a screenful is ever looked up.
    class OpenMonthOutlines
    {
    public:
        OpenMonthOutlines() = default;
        explicit OpenMonthOutlines(const QList<std::shared_ptr<Bill>>& bills)
        {
            m_bills.reserve(size_t(bills.size()));
            for (const auto& b : bills)
                m_bills.push_back(b.get());
            // Bills read one after the other mostly come in address order.
            if (!std::is_sorted(m_bills.begin(), m_bills.end(), std::less<const Bill*>()))
                std::sort(m_bills.begin(), m_bills.end(), std::less<const Bill*>());
            m_pending.assign(m_bills.size(), true);
            m_left = m_bills.size();
        }

        bool isEmpty() const { return m_left == 0; }
        bool isPending(const Bill* bill) const
        {
            const auto it = std::lower_bound(m_bills.begin(), m_bills.end(), bill, std::less<const Bill*>());
            return it != m_bills.end() && *it == bill && m_pending[size_t(it - m_bills.begin())];
        }
        /// Marks the bill of this month as an outline or not; false when it is
        /// not one of the month's bills or already so marked.
        bool mark(const Bill* bill, bool pending)
        {
            const auto it = std::lower_bound(m_bills.begin(), m_bills.end(), bill, std::less<const Bill*>());
            if (it == m_bills.end() || *it != bill)
                return false;
            const size_t i = size_t(it - m_bills.begin());
            if (m_pending[i] == pending)
                return false;
            m_pending[i] = pending;
            if (pending)
                ++m_left;
            else
                --m_left;
            return true;
        }

    private:
        std::vector<const Bill*> m_bills; // by address
        std::vector<bool> m_pending;
        size_t m_left = 0;
    };

    std::shared_ptr<MonthBillSource> source;
    QList<qint64> heads;
    QHash<qint64, QList<std::shared_ptr<Bill>>> open; // the bills of open groups, by head
    QHash<qint64, StatSet> closedTotals;              // totals read for closed headers, by head
    QHash<qint64, OpenMonthOutlines> outlined;        // open groups read in outline, by head
    QList<qint64> completed;                          // ids of outlines made whole

    void reread()
    {
        heads = source->monthHeads();
        open.clear();
        closedTotals.clear();
        outlined.clear();
        completed.clear();
    }

    /// Reads an open month. Reimbursement records are made whole at once:
    /// a pack row keeps copies of them.
    QList<std::shared_ptr<Bill>> readOpen(qint64 head)
    {
        MonthBillSource::Outline read = source->outlineOfMonth(head);
        if (read.whole)
            return std::move(read.bills);
        OpenMonthOutlines& pending = outlined.insert(head, OpenMonthOutlines(read.bills)).value();
        QList<std::shared_ptr<Bill>> records;
        for (const auto& b : std::as_const(read.bills)) {
            if (b->type == Bill::kBaoxiaoRecord)
                records << b;
        }
        if (!records.isEmpty() && source->complete(records)) {
            for (const auto& b : std::as_const(records)) {
                pending.mark(b.get(), false);
                completed << b->id;
            }
        }
        return std::move(read.bills);
    }

    /// Marks the bill of an open month as an outline again, or not; false
    /// when it is not one (or already so).
    bool mark(const Bill* bill, bool pending)
    {
        for (auto it = outlined.begin(); it != outlined.end(); ++it) {
            if (it->mark(bill, pending))
                return true;
        }
        return false;
    }

    bool isOutline(const Bill* bill) const
    {
        for (const OpenMonthOutlines& month : outlined) {
            if (month.isPending(bill))
                return true;
        }
        return false;
    }

    bool anyOutline() const
    {
        for (const OpenMonthOutlines& month : outlined) {
            if (!month.isEmpty())
                return true;
        }
        return false;
    }
};

/// Appends the rows of a rebuild: group headers, bills, and consecutive
/// reimbursement records of one pack folded into one pack row; marks the
/// row that ends each group.
class AbsRangeBillList::RowBuilder
{
public:
    explicit RowBuilder(AbsRangeBillList& list) : m_list(list) {}

    void addGroup(const std::shared_ptr<AbsBillGroup>& group, qint64 time)
    {
        endGroup();
        m_list.rows.append(BillListRow{group, nullptr});
        m_list.groupPosMap.insert(QDateTime::fromSecsSinceEpoch(time).date(), m_count++);
    }

    void addBill(const std::shared_ptr<Bill>& billPtr)
    {
        const Bill& bill = *billPtr;
        if (bill.type == Bill::kBaoxiaoRecord) {
            if (!m_pack || m_pack->packId != bill.packId || m_pack->assetid != bill.assetid) {
                m_pack = std::make_shared<Bill>();
                m_pack->type = Bill::kPack;
                m_pack->packId = bill.packId;
                m_pack->userid = bill.userid;
                m_pack->status = Bill::kStatusSynced;
                m_pack->time = bill.time;
                m_pack->updatetime = bill.updatetime;
                m_pack->assetid = bill.assetid;
                m_pack->descinfo = bill.descinfo;
                m_list.rows.append(BillListRow{nullptr, m_pack});
                ++m_count;
            }
            m_pack->addPackBill(bill);
            m_last = m_pack;
        } else {
            m_list.rows.append(BillListRow{nullptr, billPtr});
            ++m_count;
            m_last = billPtr;
            // Only consecutive records share a pack row.
            m_pack.reset();
        }
    }

    void finish() { endGroup(); }

private:
    void endGroup()
    {
        if (m_last)
            m_last->isGroupLast = true;
        m_last.reset();
        // A pack row folds consecutive records of one group only.
        m_pack.reset();
    }

    AbsRangeBillList& m_list;
    std::shared_ptr<Bill> m_pack;
    std::shared_ptr<Bill> m_last; // the row that ends the current group so far
    int m_count = 0;
};

AbsRangeBillList::AbsRangeBillList(std::optional<Asset> asset, std::optional<QString> currency)
    : asset(std::move(asset)), currency(std::move(currency))
{
}

std::optional<QString> AbsRangeBillList::currencyOf(const std::optional<Asset>& asset)
{
    if (!asset)
        return std::nullopt;
    return asset->currency.value_or(UserApiConfigs::getBaseCurrency());
}

void AbsRangeBillList::refresh(const QList<Bill>& newBills)
{
    refresh(QList<Bill>(newBills));
}

namespace {

/// From this many bills a list's old bills and rows are let go on a worker.
constexpr qsizetype kReleaseOffThreadFrom = 20000;

} // namespace

void AbsRangeBillList::letGoOfBills()
{
    // Freeing a million bills and their rows holds the thread for about a
    // second: between a keystroke and the new results of a search over every
    // book, say. They are plain values (shared, atomically counted), so a
    // worker can drop them; a list that read its months may hold groups that
    // name its month source, and lets go where it is.
    if (!m_months && bills.size() >= kReleaseOffThreadFrom) {
        QThreadPool::globalInstance()->start([old = std::move(bills), oldRows = std::move(rows)]() mutable {
            oldRows.clear();
            old.clear();
        });
    }
    bills.clear();
    rows.clear();
}

void AbsRangeBillList::refresh(QList<Bill>&& newBills)
{
    letGoOfBills();
    m_months.reset();
    bills.reserve(newBills.size());
    for (Bill& b : newBills)
        bills.append(std::make_shared<Bill>(std::move(b)));
    newBills.clear();
    setup();
}

void AbsRangeBillList::refreshShared(QList<std::shared_ptr<Bill>>&& newBills)
{
    letGoOfBills();
    m_months.reset();
    bills = std::move(newBills);
    newBills.clear();
    setup();
}

void AbsRangeBillList::refreshByMonth(std::shared_ptr<MonthBillSource> source)
{
    if (!groupsByMonth() || !source)
        return;
    m_months = std::make_shared<MonthState>();
    m_months->source = std::move(source);
    m_months->reread();
    bills.clear();
    setup();
}

void AbsRangeBillList::append(const QList<Bill>& more)
{
    if (m_months) {
        m_months->reread();
        setup();
        return;
    }
    for (const Bill& b : more)
        bills.append(std::make_shared<Bill>(b));
    setup();
}

void AbsRangeBillList::insert(qsizetype index, const Bill& bill)
{
    if (m_months) {
        m_months->reread();
        setup();
        return;
    }
    bills.insert(qBound<qsizetype>(0, index, bills.size()), std::make_shared<Bill>(bill));
    setup();
}

bool AbsRangeBillList::remove(const Bill& bill)
{
    if (m_months) {
        m_months->reread();
        setup();
        return true;
    }
    for (qsizetype i = 0; i < bills.size(); ++i) {
        if (*bills.at(i) == bill) {
            bills.removeAt(i);
            setup();
            return true;
        }
    }
    return false;
}

bool AbsRangeBillList::update(const std::optional<Bill>& bill)
{
    if (!bill)
        return false;
    if (m_months) {
        m_months->reread();
        setup();
        return true;
    }
    for (auto& b : bills) {
        if (*b == *bill) {
            b = std::make_shared<Bill>(*bill);
            setup();
            return true;
        }
    }
    return false;
}

void AbsRangeBillList::reset()
{
    stat = StatSet();
    rows.clear();
    cateStatMap.clear();
    groupPosMap.clear();
    typeCountMap.clear();
}

void AbsRangeBillList::setCollapseParam()
{
    collapseEnabled = true;
    defaultCollapsed = true;
}

bool AbsRangeBillList::isGroupCollapsed(const AbsBillGroup& group) const
{
    return collapseMap.value(group.getCollapseKey(), false);
}

void AbsRangeBillList::toggleGroupCollapse(const AbsBillGroup& group)
{
    if (!collapseEnabled)
        return;
    collapseMap.insert(group.getCollapseKey(), !isGroupCollapsed(group));
    setup();
}

std::optional<int> AbsRangeBillList::getGroupIndex(qint64 time) const
{
    const auto it = groupPosMap.constFind(QDateTime::fromSecsSinceEpoch(time).date());
    if (it == groupPosMap.constEnd())
        return std::nullopt;
    return *it;
}

std::shared_ptr<AbsBillGroup> AbsRangeBillList::openGroup(const Bill& first, RowBuilder& builder,
                                                           bool& storedNewKey)
{
    std::shared_ptr<AbsBillGroup> group = buildNewGroup(first);
    // The key costs a date conversion: only collapsing needs it.
    if (collapseEnabled) {
        const QString key = group->getCollapseKey();
        if (!collapseMap.contains(key)) {
            // The first group seen for the first time stays open so the
            // newest bills are visible.
            collapseMap.insert(key, storedNewKey ? defaultCollapsed : false);
            storedNewKey = true;
        }
    }
    builder.addGroup(group, first.time);
    return group;
}

void AbsRangeBillList::setup()
{
    reset();
    if (m_months) {
        setupByMonth();
        return;
    }
    if (bills.isEmpty())
        return;

    // Made once: the totals of every bill take it.
    const std::optional<QString> convertCurrency = currency.value_or(UserApiConfigs::getBaseCurrency());
    RowBuilder builder(*this);
    const Bill* previous = nullptr;
    std::shared_ptr<AbsBillGroup> group;
    bool storedNewKey = false;

    for (const auto& billPtr : bills) {
        const Bill& bill = *billPtr;
        billPtr->isGroupLast = false;

        // The first bill always opens a group, even one dated in the month
        // or on the day of time 0, which the subclasses compare it with (the
        // comparison still runs first: a subclass may count it).
        if (!isSameGroup(bill, previous) || !group)
            group = openGroup(bill, builder, storedNewKey);
        if (!collapseEnabled || !isGroupCollapsed(*group))
            builder.addBill(billPtr);
        addTotals(bill, group->stat, convertCurrency);
        typeCountMap[bill.type] += 1;
        previous = &bill;
    }
    builder.finish();
}

namespace {

/// Room for `more` items after the ones held, growing by at least half.
template <typename T> void reserveMore(QList<T>& list, qsizetype more)
{
    const qsizetype needed = list.size() + more;
    if (needed > list.capacity())
        list.reserve(std::max(needed, list.capacity() + list.capacity() / 2));
}

} // namespace

void AbsRangeBillList::setupByMonth()
{
    MonthState& months = *m_months;
    bills.clear();
    // Made once: the totals of every bill take it.
    const std::optional<QString> convertCurrency = currency.value_or(UserApiConfigs::getBaseCurrency());
    const qint64 listAsset = assetId();
    RowBuilder builder(*this);
    bool storedNewKey = false;
    QHash<qint64, QList<std::shared_ptr<Bill>>> stillOpen;
    // A month can hold thousands of bills of a few types: counted here,
    // put in the map once.
    std::array<int, 64> smallTypes{};
    QMap<int, int> otherTypes;

    for (const qint64 head : std::as_const(months.heads)) {
        Bill first;
        first.time = head;
        const std::shared_ptr<AbsBillGroup> group = openGroup(first, builder, storedNewKey);
        if (collapseEnabled && isGroupCollapsed(*group)) {
            if (const auto known = months.closedTotals.constFind(head); known != months.closedTotals.constEnd()) {
                group->stat = *known;
                continue;
            }
            // Read when the header is first drawn: the month's bills are
            // read for their totals and let go. The state may be gone by
            // then (a newer read replaced it), and the header shows nothing.
            group->setTotalsLoader([weak = std::weak_ptr<MonthState>(m_months), head, listAsset, convertCurrency] {
                StatSet totals;
                const std::shared_ptr<MonthState> state = weak.lock();
                if (!state)
                    return totals;
                for (const auto& bill : state->source->outlineOfMonth(head).bills)
                    BillListTotals::add(*bill, totals, nullptr, nullptr, listAsset, convertCurrency);
                state->closedTotals.insert(head, totals);
                return totals;
            });
            continue;
        }
        QList<std::shared_ptr<Bill>> groupBills =
            months.open.contains(head) ? months.open.value(head) : months.readOpen(head);
        // A month of the busiest account adds thousands of rows at once.
        reserveMore(rows, groupBills.size() + months.heads.size());
        reserveMore(bills, groupBills.size());
        for (const auto& billPtr : std::as_const(groupBills)) {
            billPtr->isGroupLast = false;
            builder.addBill(billPtr);
            // Outlines carry no category: no category totals by month.
            BillListTotals::add(*billPtr, group->stat, &stat, nullptr, listAsset, convertCurrency);
            const int type = billPtr->type;
            if (type >= 0 && type < int(smallTypes.size()))
                ++smallTypes[size_t(type)];
            else
                otherTypes[type] += 1;
        }
        bills += groupBills;
        stillOpen.insert(head, std::move(groupBills));
    }
    builder.finish();
    typeCountMap = std::move(otherTypes);
    for (size_t type = 0; type < smallTypes.size(); ++type) {
        if (smallTypes[type] > 0)
            typeCountMap.insert(int(type), smallTypes[type]);
    }
    // A group that closed lets its bills go.
    months.open = std::move(stillOpen);
    for (auto it = months.outlined.begin(); it != months.outlined.end();) {
        if (months.open.contains(it.key()))
            ++it;
        else
            it = months.outlined.erase(it);
    }
}

void AbsRangeBillList::completeBills(const QList<std::shared_ptr<Bill>>& rowBills)
{
    if (!m_months || !m_months->anyOutline())
        return;
    QList<std::shared_ptr<Bill>> wanted;
    for (const auto& b : rowBills) {
        if (b && m_months->mark(b.get(), false))
            wanted << b;
    }
    if (wanted.isEmpty())
        return;
    if (!m_months->source->complete(wanted)) {
        // Tried again when the rows are next built.
        for (const auto& b : std::as_const(wanted))
            m_months->mark(b.get(), true);
        return;
    }
    for (const auto& b : std::as_const(wanted))
        m_months->completed << b->id;
}

bool AbsRangeBillList::isOutline(const Bill* bill) const
{
    return m_months && bill && m_months->isOutline(bill);
}

QList<qint64> AbsRangeBillList::completedIds() const
{
    return m_months ? m_months->completed : QList<qint64>();
}

void AbsRangeBillList::addTotals(const Bill& bill, StatSet& groupStat,
                                 const std::optional<QString>& convertCurrency)
{
    BillListTotals::add(bill, groupStat, &stat, &cateStatMap, assetId(), convertCurrency);
}

} // namespace zv
