#include "model/billlist/abs_range_bill_list.h"

#include "core/user_api_configs.h"
#include "model/billlist/abs_range_bill_list_month_state.h"
#include "model/billlist/bill_list_totals.h"

#include <QDateTime>
#include <QHash>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <vector>

namespace zv {

/// Appends the rows of a rebuild: group headers, bills, and consecutive
/// reimbursement records of one pack folded into one pack row; marks the
/// row that ends each group.
class AbsRangeBillList::RowBuilder
{
public:
    explicit RowBuilder(AbsRangeBillList& list) : m_list(list), m_count(int(list.rows.size())) {}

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
    int m_count;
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
    std::shared_ptr<AbsBillGroup> group = makeGroup(first, storedNewKey);
    builder.addGroup(group, first.time);
    return group;
}

std::shared_ptr<AbsBillGroup> AbsRangeBillList::makeGroup(const Bill& first, bool& storedNewKey)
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

namespace {

/// The bills of a month read in parts that a list reads at a time: more
/// than a tall window shows, so that a screenful is read at once.
constexpr int kBillsPerPart = 60;

/// Where the last row of `bills` starts: its bill, or the run of
/// reimbursement records of one pack it folds.
qsizetype lastRowStart(const QList<std::shared_ptr<Bill>>& bills)
{
    qsizetype at = bills.size() - 1;
    if (at < 0 || bills.at(at)->type != Bill::kBaoxiaoRecord)
        return at;
    const Bill& last = *bills.at(at);
    while (at > 0) {
        const Bill& before = *bills.at(at - 1);
        if (before.type != Bill::kBaoxiaoRecord || before.packId != last.packId ||
            before.assetid != last.assetid)
            break;
        --at;
    }
    return at;
}

} // namespace

void AbsRangeBillList::setupByMonth()
{
    MonthState& months = *m_months;
    bills.clear();
    // Made once: the totals of every bill take it.
    const std::optional<QString> convertCurrency = currency.value_or(UserApiConfigs::getBaseCurrency());
    const qint64 listAsset = assetId();
    bool storedNewKey = false;
    QHash<qint64, QList<std::shared_ptr<Bill>>> stillOpen;
    QHash<qint64, MonthState::Part> stillParts;
    // A month can hold thousands of bills of a few types: counted here,
    // put in the map once.
    std::array<int, 64> smallTypes{};
    QMap<int, int> otherTypes;
    const auto countType = [&](int type, int n) {
        if (type >= 0 && type < int(smallTypes.size()))
            smallTypes[size_t(type)] += n;
        else
            otherTypes[type] += n;
    };
    months.planned.clear();
    months.nextGroup = 0;
    months.partShown = 0;
    months.groupShown = false;

    for (const qint64 head : std::as_const(months.heads)) {
        Bill first;
        first.time = head;
        const std::shared_ptr<AbsBillGroup> group = makeGroup(first, storedNewKey);
        months.planned << MonthState::Planned{head, group, false};
        if (collapseEnabled && isGroupCollapsed(*group)) {
            if (const auto known = months.closedTotals.constFind(head);
                known != months.closedTotals.constEnd()) {
                group->stat = *known;
                continue;
            }
            // Read when the header is first drawn: the month's kept totals,
            // or its bills read for their totals and let go. The state may
            // be gone by then (a newer read replaced it), and the header
            // shows nothing.
            group->setTotalsLoader(
                [weak = std::weak_ptr<MonthState>(m_months), head, listAsset, convertCurrency] {
                    StatSet totals;
                    const std::shared_ptr<MonthState> state = weak.lock();
                    if (!state)
                        return totals;
                    if (std::optional<MonthBillSource::MonthTotals> kept =
                            state->source->keptTotals(head, listAsset, *convertCurrency)) {
                        totals = kept->stat;
                    } else {
                        for (const auto& bill : state->source->outlineOfMonth(head).bills)
                            BillListTotals::add(*bill, totals, nullptr, nullptr, listAsset, convertCurrency);
                    }
                    state->closedTotals.insert(head, totals);
                    return totals;
                });
            continue;
        }
        months.planned.last().open = true;
        auto part = months.parts.find(head);
        if (part == months.parts.end() && !months.open.contains(head)) {
            // A month whose totals are kept is read a screenful at a time.
            if (std::optional<MonthBillSource::MonthTotals> kept =
                    months.source->keptTotals(head, listAsset, *convertCurrency)) {
                MonthState::Part first;
                first.totals = std::move(*kept);
                if (months.readPart(head, first, kBillsPerPart))
                    part = months.parts.insert(head, std::move(first));
            }
        }
        if (part != months.parts.end()) {
            group->stat = part->totals.stat;
            stat.merge(part->totals.stat);
            for (auto it = part->totals.typeCounts.cbegin(); it != part->totals.typeCounts.cend(); ++it)
                countType(it.key(), it.value());
            stillParts.insert(head, std::move(*part));
            continue;
        }
        QList<std::shared_ptr<Bill>> groupBills =
            months.open.contains(head) ? months.open.value(head) : months.readOpen(head);
        for (const auto& billPtr : std::as_const(groupBills)) {
            // Outlines carry no category: no category totals by month.
            BillListTotals::add(*billPtr, group->stat, &stat, nullptr, listAsset, convertCurrency);
            countType(billPtr->type, 1);
        }
        stillOpen.insert(head, std::move(groupBills));
    }
    typeCountMap = std::move(otherTypes);
    for (size_t type = 0; type < smallTypes.size(); ++type) {
        if (smallTypes[type] > 0)
            typeCountMap.insert(int(type), smallTypes[type]);
    }
    // A group that closed lets its bills go.
    months.open = std::move(stillOpen);
    months.parts = std::move(stillParts);
    for (auto it = months.outlined.begin(); it != months.outlined.end();) {
        if (months.open.contains(it.key()) || months.parts.contains(it.key()))
            ++it;
        else
            it = months.outlined.erase(it);
    }
    addPlannedRows();
    // A first part that is one run of a pack's records shows no row yet.
    while (canFetchMore() && months.partShown == 0)
        readNextPart();
}

void AbsRangeBillList::addPlannedRows()
{
    MonthState& months = *m_months;
    RowBuilder builder(*this);
    const auto add = [&](const QList<std::shared_ptr<Bill>>& groupBills, qsizetype from, qsizetype to) {
        // A month of the busiest account adds thousands of rows at once.
        reserveMore(rows, to - from + 1);
        reserveMore(bills, to - from);
        for (qsizetype i = from; i < to; ++i) {
            const std::shared_ptr<Bill>& billPtr = groupBills.at(i);
            billPtr->isGroupLast = false;
            builder.addBill(billPtr);
            bills << billPtr;
        }
    };
    for (; months.nextGroup < months.planned.size(); ++months.nextGroup) {
        const MonthState::Planned& planned = months.planned.at(months.nextGroup);
        if (!months.groupShown) {
            builder.addGroup(planned.group, planned.head);
            months.groupShown = true;
            months.partShown = 0;
        }
        if (planned.open) {
            if (const auto part = months.parts.constFind(planned.head); part != months.parts.constEnd()) {
                // Until the month's end is read, its last row may still
                // grow (a pack's records) or end the group: it waits.
                const qsizetype upTo = part->done ? part->read.size() : lastRowStart(part->read);
                if (upTo > months.partShown) {
                    add(part->read, months.partShown, upTo);
                    months.partShown = upTo;
                }
                if (!part->done)
                    return;
            } else {
                const QList<std::shared_ptr<Bill>>& groupBills = months.open.value(planned.head);
                add(groupBills, 0, groupBills.size());
            }
        }
        months.groupShown = false;
    }
    builder.finish();
}

void AbsRangeBillList::readNextPart()
{
    MonthState& months = *m_months;
    const qint64 head = months.planned.at(months.nextGroup).head;
    MonthState::Part& part = months.parts[head];
    if (!months.readPart(head, part, kBillsPerPart))
        part.done = true;
    addPlannedRows();
}

bool AbsRangeBillList::canFetchMore() const
{
    return m_months && m_months->nextGroup < m_months->planned.size();
}

qsizetype AbsRangeBillList::fetchMore()
{
    const qsizetype before = rows.size();
    while (canFetchMore() && rows.size() == before)
        readNextPart();
    return rows.size() - before;
}

qint64 AbsRangeBillList::billCount() const
{
    if (!m_months)
        return bills.size();
    qint64 count = 0;
    for (const auto& groupBills : std::as_const(m_months->open))
        count += groupBills.size();
    for (const MonthState::Part& part : std::as_const(m_months->parts))
        count += part.totals.bills;
    return count;
}

QList<AbsRangeBillList::PartRead> AbsRangeBillList::partReads() const
{
    return m_months ? m_months->partReads : QList<PartRead>();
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
