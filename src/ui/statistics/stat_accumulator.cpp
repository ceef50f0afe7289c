/*
 * Gathers bills and already summed rows into the statistics of one period. Each input goes at once
 * into a running total, a map of periods sorted by start, a table of members and a table of
 * bookings per category id and bill type. Order keys, not arrival, decide which entry is newest or
 * oldest. `finish` reads the booked categories, then their parents, and only then builds the
 * category lists, because a category's level and parent decide where its amount is shown. It moves
 * the kept bills out, so it has to be the last call.
 */
#include "ui/statistics/stat_accumulator.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/date_time_extension.h"
#include "core/date_utils.h"
#include "core/user_api_configs.h"
#include "db/bill_stat_dao.h"
#include "db/category_dao.h"
#include "i18n/s.h"
#include "model/book_config.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "model/stat/bill_stat_item.h"
#include "model/stat/day_stat.h"
#include "model/stat/month_stat.h"
#include "model/stat/year_stat.h"
#include "ui/statistics/local_stat_helper.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace zv {

namespace {

QDate localDateOf(qint64 time)
{
    return QDateTime::fromSecsSinceEpoch(time).date();
}

qint64 startOfLocalDay(const QDate& date)
{
    return date.startOfDay().toSecsSinceEpoch();
}

// Splits the bookings between the two category lists: these two types go to the income list, any
// other type to the spending list.
bool isIncomeBillType(int type)
{
    return type == Bill::kIncome || type == Bill::kDebtInterestIn;
}

/// A category entry with the key of its newest bill, for the order.
struct CategoryEntry
{
    CategoryStat stat;
    StatOrderKey newest;
    bool any = false;

    void take(double amount, int count, bool income, const StatOrderKey& key)
    {
        if (income) {
            stat.stat.pureIncome += amount;
            stat.stat.incomeCount += count;
        } else {
            stat.stat.pureSpend += amount;
            stat.stat.spendCount += count;
        }
        // Before the first booking `newest` holds no real key, so the first one is taken without
        // comparing.
        if (!any || key > newest)
            newest = key;
        any = true;
    }
};

struct TopCategoryEntry
{
    CategoryEntry entry;
    /// Booked on the category itself (a top-level one).
    bool own = false;
    std::shared_ptr<const Category> ownCategory;
    /// The newest sub-category booking and its bill type.
    StatOrderKey subNewest;
    int subType = 0;
    bool anySub = false;
    QHash<qint64, CategoryEntry> subs;
};

// The ids come from the map itself, so both lookups in the comparison find an entry. The strict
// comparison is what std::sort needs; entries with equal keys come in no fixed order.
template <typename T> QList<qint64> idsNewestFirst(const QHash<qint64, T>& map, const StatOrderKey& (*key)(const T&))
{
    QList<qint64> ids = map.keys();
    std::sort(ids.begin(), ids.end(),
              [&](qint64 a, qint64 b) { return key(*map.constFind(a)) > key(*map.constFind(b)); });
    return ids;
}

const StatOrderKey& categoryEntryKey(const CategoryEntry& e)
{
    return e.newest;
}

const StatOrderKey& topCategoryKey(const TopCategoryEntry& t)
{
    return t.entry.newest;
}

} // namespace

StatAccumulator::StatAccumulator(const DateFilter& date, const BookFilter& books)
    : m_series(seriesOf(date)), m_userId(CoreHooks::userId()), m_userName(CoreHooks::userName())
{
    const auto [start, end] = BookConfig::getTimeRangeByDateFilter(date, books.getBookConfig());
    m_start = start;
    m_end = end;
    const QString currency = UserApiConfigs::getBaseCurrency();
    // With no base currency the optional stays unset, and that is what `add` then hands to the
    // bill conversion.
    if (!currency.isEmpty())
        m_currency = currency;
}

StatAccumulator::Series StatAccumulator::seriesOf(const DateFilter& date)
{
    if (date.isMonthFilter())
        return Series::Days;
    if (date.isYearFilter())
        return Series::Months;
    if (date.isAll())
        return Series::Years;
    if (!date.isRangeFilter())
        return Series::None;
    // Calendar days, so a range across a daylight-saving change (a day of
    // 23 or 25 hours) keeps its length.
    const qint64 days = date.start->date().daysTo(date.end->date()) + 1;
    // Both end days count. 1 January to 31 December 2023 is 364 + 1 = 365 days and stays a day
    // series; the same dates in 2024 give 366 and a year series.
    return days <= 365 ? Series::Days : Series::Years;
}

// Creates an empty period when none starts there. A std::map does not move its entries on
// insertion, so `m_spanPeriod` and `m_rowPeriod` may keep pointing at what this returns.
StatAccumulator::Period& StatAccumulator::periodAt(qint64 start)
{
    return m_periods[start];
}

StatAccumulator::Period& StatAccumulator::periodOf(qint64 time)
{
    // A bill inside the last bill's period bounds belongs to it: two
    // comparisons instead of local-time conversions per bill.
    if (m_spanPeriod && time >= m_spanFrom && time <= m_spanTo)
        return *m_spanPeriod;
    // Both bounds are inclusive seconds, hence the minus one where the end is derived from the
    // start of the next period. They replace the previous span as a whole, together with the
    // pointer set below.
    switch (m_series) {
    case Series::Days:
        m_spanFrom = getStartOfDay(time);
        m_spanTo = getEndOfDay(time);
        break;
    case Series::Months:
        m_spanFrom = getStartOfMonth(time);
        m_spanTo = getStartOfNextMonth(time) - 1;
        break;
    case Series::Years:
    case Series::None: {
        const int year = localDateOf(time).year();
        m_spanFrom = startOfLocalDay(QDate(year, 1, 1));
        m_spanTo = startOfLocalDay(QDate(year + 1, 1, 1)) - 1;
        break;
    }
    }
    // The first second of the period is the map key. It must equal the start that `addRow` or
    // `addDay` computes for the same period, or bills and kept rows would land in two entries.
    m_spanPeriod = &periodAt(m_spanFrom);
    return *m_spanPeriod;
}

void StatAccumulator::add(const Bill& bill)
{
    const BillStatItem item = BillStatItem::fromBill2(bill, false, m_currency);
    const StatOrderKey key = StatOrderKey::of(bill);
    if (m_series != Series::None) {
        Period& period = periodOf(bill.time);
        // The total and the members below are fed for every bill, while a period is opened only
        // when there is a series to show.
        period.stat.copy(item.stat);
        period.newestTime = std::max(period.newestTime, bill.time);
    }
    m_total.copy(item.stat);
    // A single bill is both the newest and the oldest its member has so far, so its key is passed
    // twice.
    addMember(bill.userid, item.stat, key, key, bill.userName.value_or(QString()), false);
    const double amount = item.categoryAmount(bill);
    // Only a positive amount with a category is booked. A bill without one still counts in the
    // total and for its member.
    if (amount > 0 && bill.category) {
        const qint64 id = bill.category->id.value_or(bill.cateid.value_or(-1));
        // The category carried by the first bill of an id is kept, which spares `finish` from
        // reading that id.
        if (!m_categories.contains(id))
            m_categories.insert(id, bill.category);
        book(id, bill.type, amount, 1, key);
    }
}

void StatAccumulator::add(QList<Bill>&& bills)
{
    // The bills are counted before the list is moved away below. Even an empty list sets
    // `m_bills`, so the result then has a bill list, while bills added one by one leave it unset.
    for (const Bill& bill : std::as_const(bills))
        add(bill);
    if (!m_bills)
        m_bills = std::move(bills);
    else
        m_bills->append(std::move(bills));
}

void StatAccumulator::addRow(const StatTotalsRow& row)
{
    // A month's totals cannot be split into days, so in a day series the row feeds only the total,
    // the members and the categories; the days come through `addDay`.
    if (m_series == Series::Months || m_series == Series::Years) {
        // Kept rows come a month at a time: the period of the row before is
        // taken again without a local-time conversion per row.
        const int key = m_series == Series::Months ? row.month : row.month / 100;
        // A row of month 202403 has the key 202403 in a month series and 2024 in a year series, so
        // all twelve months of a year share one period there.
        if (!m_rowPeriod || key != m_rowPeriodKey) {
            const qint64 start = m_series == Series::Months ? BillStatDao::monthSpan(row.month).first
                                                            : startOfLocalDay(QDate(key, 1, 1));
            m_rowPeriod = &periodAt(start);
            m_rowPeriodKey = key;
        }
        // `newestTime` is left alone here, since `closeSeries` reads it for day entries only.
        m_rowPeriod->stat.merge(row.stat);
    }
    m_total.merge(row.stat);
    addMember(row.userId, row.stat, row.newest, row.oldest, row.oldestName, true);
    // A row may carry totals without any category booking; booking it would create an entry with
    // nothing in it.
    if (row.cateCount > 0 && row.cateId != 0)
        book(row.cateId, row.type, row.cateAmount, row.cateCount, row.cateNewest);
}

void StatAccumulator::addDay(const StatDayRow& row)
{
    if (m_series != Series::Days)
        return;
    // The day is packed as digits: 20240315 gives 20240315 / 10000 = 2024, 202403 % 100 = 3 and
    // 20240315 % 100 = 15.
    Period& period = periodAt(startOfLocalDay(QDate(row.day / 10000, row.day / 100 % 100, row.day % 100)));
    period.stat.merge(row.stat);
    period.newestTime = std::max(period.newestTime, row.newestTime);
}

void StatAccumulator::merge(const StatAccumulator& other)
{
    m_total.merge(other.m_total);
    // The other's periods are keyed by the same starts because both accumulators were made for the
    // same period and books; with different series kinds, days and months would mix in one map.
    for (const auto& [start, period] : other.m_periods) {
        Period& into = periodAt(start);
        into.stat.merge(period.stat);
        into.newestTime = std::max(into.newestTime, period.newestTime);
    }
    // Members and bookings take the same paths as kept rows, so the newest and oldest keys are
    // compared again and the name follows the older bill of the two sides.
    for (auto it = other.m_members.cbegin(); it != other.m_members.cend(); ++it)
        addMember(it.key(), it->stat, it->newest, it->oldest, it->oldestName, true);
    for (auto it = other.m_bookings.cbegin(); it != other.m_bookings.cend(); ++it)
        book(it.key().first, it.key().second, it->amount, it->count, it->newest);
    for (auto it = other.m_categories.cbegin(); it != other.m_categories.cend(); ++it) {
        if (!m_categories.contains(it.key()))
            m_categories.insert(it.key(), it.value());
    }
    // The other accumulator is const, so its bills are copied, and they follow this one's own
    // without being sorted in.
    if (other.m_bills) {
        if (!m_bills)
            m_bills = *other.m_bills;
        else
            m_bills->append(*other.m_bills);
    }
}

void StatAccumulator::addMember(const QString& userId, const StatSet& stat, const StatOrderKey& newest,
                                const StatOrderKey& oldest, const QString& oldestName, bool merge)
{
    // Bills come in runs of one member's: the entry of the one before is
    // kept, so most bills skip hashing their user id. The pointer is taken
    // again after every insertion, which may move the entries.
    if (!m_lastMember || userId != m_lastMemberId) {
        auto it = m_members.find(userId);
        if (it == m_members.end()) {
            it = m_members.insert(userId, Member());
            // The new entry starts from real keys, so the comparisons below never meet a default
            // one.
            it->newest = newest;
            it->oldest = oldest;
            it->oldestName = oldestName;
        }
        m_lastMember = &*it;
        m_lastMemberId = userId;
    }
    Member& member = *m_lastMember;
    if (merge)
        member.stat.merge(stat);
    else
        member.stat.copy(stat);
    if (newest > member.newest)
        member.newest = newest;
    // The name moves together with the oldest key. An empty name is taken over too, and `finish`
    // then falls back to another one.
    if (oldest < member.oldest) {
        member.oldest = oldest;
        member.oldestName = oldestName;
    }
}

void StatAccumulator::book(qint64 cateId, int type, double amount, int count, const StatOrderKey& newest)
{
    Booking& booking = m_bookings[{cateId, type}];
    // A count of zero marks a booking just created by the lookup, whose `newest` is not yet a real
    // key.
    if (booking.count == 0 || newest > booking.newest)
        booking.newest = newest;
    booking.amount += amount;
    booking.count += count;
}

DbResult<void> StatAccumulator::readCategories(QList<qint64> ids)
{
    // Ids already known, from bills or from an earlier read, are dropped, so a call with nothing
    // new makes no query.
    ids.erase(std::remove_if(ids.begin(), ids.end(), [this](qint64 id) { return m_categories.contains(id); }),
              ids.end());
    if (ids.isEmpty())
        return {};
    const DbResult<QList<Category>> read = CategoryDao().listByIds(ids);
    if (!read)
        return DbError{read.error()};
    for (const Category& c : read.value()) {
        if (c.id)
            m_categories.insert(*c.id, std::make_shared<const Category>(c));
    }
    // Ids the read did not return are stored as null. That marks them as looked up, and
    // `categoryLists` tells them from found ones by the null.
    for (qint64 id : std::as_const(ids)) {
        if (!m_categories.contains(id))
            m_categories.insert(id, nullptr);
    }
    return {};
}

// Builds one side's list in two passes: bookings are first grouped under their top-level category,
// then the groups and their sub-categories are listed newest first. A category booked under both
// income and spending types appears in both lists.
QList<CategoryStat> StatAccumulator::categoryLists(bool income) const
{
    QHash<qint64, TopCategoryEntry> tops;
    for (auto it = m_bookings.cbegin(); it != m_bookings.cend(); ++it) {
        const auto [cateId, type] = it.key();
        if (isIncomeBillType(type) != income)
            continue;
        // A booking whose category was not found is left out of the lists, though its amount
        // remains in the total.
        const std::shared_ptr<const Category> c = m_categories.value(cateId);
        if (!c)
            continue;
        const Booking& b = it.value();
        const qint64 id = c->id.value_or(cateId);
        const int level = c->level.value_or(1);
        const qint64 parent = c->parentid.value_or(-1);
        // A sub-category's amount is taken twice, once for itself and once for its parent. With 20
        // booked on a sub-category and 30 on the parent itself, the parent shows 50, of which 30
        // is passed on as its own value.
        if (level == 2 && parent > 0) {
            TopCategoryEntry& top = tops[parent];
            CategoryEntry& sub = top.subs[id];
            if (!sub.any)
                sub.stat.category = c;
            sub.take(b.amount, b.count, income, b.newest);
            top.entry.take(b.amount, b.count, income, b.newest);
            // Remembers the type of the newest sub-category booking on this side, which a
            // placeholder parent needs below.
            if (!top.anySub || b.newest > top.subNewest) {
                top.subNewest = b.newest;
                top.subType = type;
                top.anySub = true;
            }
        } else if (level == 1 && parent == -1) {
            TopCategoryEntry& top = tops[id];
            top.entry.take(b.amount, b.count, income, b.newest);
            top.entry.stat.addSelfValue(b.amount);
            top.own = true;
            top.ownCategory = c;
        }
    }
    QList<CategoryStat> out;
    out.reserve(tops.size());
    for (const qint64 id : idsNewestFirst<TopCategoryEntry>(tops, &topCategoryKey)) {
        const TopCategoryEntry& top = *tops.constFind(id);
        CategoryStat entry = top.entry.stat;
        if (top.own) {
            // A category with bookings of its own is at hand; otherwise the parent read by
            // `finish` is used, and a null there leads to the placeholder.
            entry.category = top.ownCategory;
        } else if (std::shared_ptr<const Category> parent = m_categories.value(id)) {
            entry.category = parent;
        } else {
            // Shown under the parent id until the category arrives.
            Category placeholder(QString::number(id), top.subType);
            placeholder.id = id;
            placeholder.parentid = -1;
            placeholder.level = 1;
            entry.category = std::make_shared<const Category>(placeholder);
        }
        if (!top.subs.isEmpty()) {
            QList<CategoryStat> subs;
            subs.reserve(top.subs.size());
            for (const qint64 subId : idsNewestFirst<CategoryEntry>(top.subs, &categoryEntryKey))
                subs << top.subs.constFind(subId)->stat;
            entry.subList = subs;
        }
        out << entry;
    }
    return out;
}

void StatAccumulator::appendAverage(QList<std::shared_ptr<TimeGroupStat>>& list,
                                    std::shared_ptr<TimeGroupStat> average, int n) const
{
    // Without an average set nothing is appended. Otherwise the average becomes the last entry,
    // after the oldest period, and carries the number of periods it was made with.
    const std::optional<StatSet> set = LocalStatHelper::getAverageStatSet(m_total, n);
    if (!set)
        return;
    average->isAverage = true;
    average->periodCount = n;
    average->stat = *set;
    list << average;
}

void StatAccumulator::closeSeries(TimeRangeStatistics& out) const
{
    if (m_series == Series::None)
        return;
    // Newest first, as a walk over the bills opens them.
    QList<std::shared_ptr<TimeGroupStat>> list;
    list.reserve(qsizetype(m_periods.size()) + 1);
    // The map runs from the oldest start to the newest, so walking it backwards gives newest
    // first; the day count below relies on the first entry being the newest.
    for (auto it = m_periods.crbegin(); it != m_periods.crend(); ++it) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(it->first);
        std::shared_ptr<TimeGroupStat> entry;
        switch (m_series) {
        case Series::Days:
            entry = std::make_shared<DayStat>(DateTimeExtension::formattedMonthDate(at), it->second.newestTime);
            break;
        case Series::Months:
            entry = std::make_shared<MonthStat>(DateTimeExtension::formattedMonthShort(at), at.date().month());
            break;
        case Series::Years:
            entry = std::make_shared<YearStat>(DateTimeExtension::formattedYear(at), at.date().year());
            break;
        case Series::None:
            break;
        }
        entry->stat = it->second.stat;
        list << entry;
    }
    switch (m_series) {
    case Series::None:
        return;
    case Series::Years:
        // Only periods that received something are counted: a year with entries in January,
        // February and April alone gives a monthly average over 3, not 12.
        appendAverage(list, std::make_shared<YearStat>(S::average(), -1), int(m_periods.size()));
        out.timeGroupStats = list;
        return;
    case Series::Months:
        appendAverage(list, std::make_shared<MonthStat>(S::average(), -1), int(m_periods.size()));
        out.timeGroupStats = list;
        return;
    case Series::Days: {
        // Bills on a single day (or none) make no day series.
        if (list.size() < 2)
            return;
        // Up to today, or to the newest day with bills when bills lie
        // ahead, never past the period; counted in calendar days so that a
        // 23- or 25-hour day counts once.
        const qint64 today = getEndOfDay(Clock::instance().nowMs() / 1000);
        const qint64 newest = getEndOfDay(std::static_pointer_cast<DayStat>(list.first())->time);
        // For March with today the 10th and the newest bill on the 12th, `last` is the end of the
        // 12th and the average covers 11 + 1 = 12 days. Once March is over, `m_end` caps it at 31.
        const qint64 last = std::min(std::max(today, newest), m_end);
        const qint64 days = last < m_start ? 0 : localDateOf(m_start).daysTo(localDateOf(last)) + 1;
        appendAverage(list, std::make_shared<DayStat>(S::average(), -1), static_cast<int>(days));
        out.timeGroupStats = list;
        return;
    }
    }
}

DbResult<TimeRangeStatistics> StatAccumulator::finish()
{
    QList<qint64> wanted;
    for (auto it = m_bookings.cbegin(); it != m_bookings.cend(); ++it)
        wanted << it.key().first;
    if (const DbResult<void> read = readCategories(wanted); !read)
        return DbError{read.error()};
    // Parents that no bill of the period names are read with one more statement.
    QList<qint64> parents;
    // Runs after the first read because only a loaded category tells its parent. Parents already
    // known are dropped inside `readCategories`.
    for (const qint64 id : std::as_const(wanted)) {
        const std::shared_ptr<const Category> c = m_categories.value(id);
        if (c && c->level.value_or(1) == 2 && c->parentid.value_or(-1) > 0)
            parents << *c->parentid;
    }
    if (const DbResult<void> read = readCategories(parents); !read)
        return DbError{read.error()};

    TimeRangeStatistics out;
    out.stat = m_total;
    // The category lists need both reads above; the series needs only the periods and the total.
    closeSeries(out);
    out.spendCateStats = categoryLists(false);
    out.incomeCateStats = categoryLists(true);
    QList<QString> order = m_members.keys();
    std::sort(order.begin(), order.end(),
              [this](const QString& a, const QString& b) { return m_members[a].newest > m_members[b].newest; });
    QList<MemberStat> members;
    members.reserve(order.size());
    const QString none = QStringLiteral("None");
    for (const QString& id : std::as_const(order)) {
        const Member& m = m_members[id];
        MemberStat stat;
        stat.userid = id;
        stat.stat = m.stat;
        // Named as its oldest bill names it.
        if (!m.oldestName.isEmpty())
            stat.userName = m.oldestName;
        else if (id == m_userId && !m_userName.isEmpty())
            stat.userName = m_userName;
        else
            stat.userName = none;
        members << stat;
    }
    out.memberStats = members;
    if (m_bills)
        out.bills = std::move(m_bills);
    return out;
}

} // namespace zv
