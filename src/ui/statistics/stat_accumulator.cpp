#include "ui/statistics/stat_accumulator.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/date_time_extension.h"
#include "core/date_utils.h"
#include "core/user_api_configs.h"
#include "db/category_dao.h"
#include "i18n/s.h"
#include "model/book_config.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "model/stat/bill_stat_item.h"
#include "ui/statistics/local_stat_helper.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace zv {

namespace {

bool isTopLevelCategory(const Category& c)
{
    return c.level.value_or(1) == 1 && c.parentid.value_or(-1) == -1;
}

QDate localDateOf(qint64 time)
{
    return QDateTime::fromSecsSinceEpoch(time).date();
}

qint64 startOfLocalDay(const QDate& date)
{
    return date.startOfDay().toSecsSinceEpoch();
}

} // namespace

StatAccumulator::StatAccumulator(const DateFilter& date, const BookFilter& books)
    : m_series(seriesOf(date)), m_userId(CoreHooks::userId()), m_userName(CoreHooks::userName())
{
    const auto [start, end] = BookConfig::getTimeRangeByDateFilter(date, books.getBookConfig());
    m_start = start;
    m_end = end;
    const QString currency = UserApiConfigs::getBaseCurrency();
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
    return days <= 365 ? Series::Days : Series::Years;
}

void StatAccumulator::reserveBills(qsizetype count)
{
    m_bills.reserve(count);
}

void StatAccumulator::add(QList<Bill>&& bills)
{
    for (const Bill& bill : std::as_const(bills))
        walk(bill);
    if (m_bills.isEmpty() && m_bills.capacity() < bills.size())
        m_bills = std::move(bills);
    else
        m_bills.append(std::move(bills));
}

void StatAccumulator::addAppended(qsizetype from)
{
    for (qsizetype i = from; i < m_bills.size(); ++i)
        walk(m_bills.at(i));
}

void StatAccumulator::walk(const Bill& bill)
{
    // A bill inside the running period's bounds belongs to it: two
    // comparisons instead of two local-time conversions per bill.
    const bool inPeriod = (m_series == Series::Days && m_day.holds(bill.time)) ||
                          (m_series == Series::Months && m_month.holds(bill.time)) ||
                          (m_series == Series::Years && m_year.holds(bill.time));
    if (m_series != Series::None && !inPeriod)
        openPeriod(bill.time);

    const StatSet item = BillStatItem::fromBill2(bill, false, m_currency).stat;
    if (m_day.entry)
        m_day.entry->stat.copy(item);
    if (m_month.entry)
        m_month.entry->stat.copy(item);
    if (m_year.entry)
        m_year.entry->stat.copy(item);
    m_total.copy(item);
    addMember(bill, item);

    double amount = 0;
    if (bill.isAllSpend())
        amount = item.pureSpend;
    else if (bill.isAllIncome())
        amount = item.pureIncome;
    else if (bill.type == Bill::kBaoxiao)
        amount = item.baoxiaoSpend;
    if (amount > 0)
        bookCategory(bill, amount);
}

void StatAccumulator::openPeriod(qint64 time)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(time);
    const QDate date = at.date();
    switch (m_series) {
    case Series::Days:
        if (m_day.entry)
            m_periods << m_day.entry;
        m_day.entry = std::make_shared<DayStat>(DateTimeExtension::formattedMonthDate(at), time);
        m_day.from = getStartOfDay(time);
        m_day.to = getEndOfDay(time);
        break;
    case Series::Months:
        if (m_month.entry)
            m_periods << m_month.entry;
        m_month.entry = std::make_shared<MonthStat>(DateTimeExtension::formattedMonthShort(at), date.month());
        m_month.from = getStartOfMonth(time);
        m_month.to = getStartOfNextMonth(time) - 1;
        break;
    case Series::Years:
        if (m_year.entry)
            m_periods << m_year.entry;
        m_year.entry = std::make_shared<YearStat>(DateTimeExtension::formattedYear(at), date.year());
        m_year.from = startOfLocalDay(QDate(date.year(), 1, 1));
        m_year.to = startOfLocalDay(QDate(date.year() + 1, 1, 1)) - 1;
        break;
    case Series::None:
        break;
    }
}

void StatAccumulator::addMember(const Bill& bill, const StatSet& item)
{
    // Bills come in runs of one member's: the entry of the bill before is
    // kept, so most bills skip hashing their user id. The pointer is taken
    // again after every insertion, which may move the entries.
    if (!m_lastMember || bill.userid != m_lastMember->userid) {
        auto it = m_members.find(bill.userid);
        if (it == m_members.end()) {
            it = m_members.insert(bill.userid, MemberStat());
            it->userid = bill.userid;
            m_memberOrder << bill.userid;
        }
        m_lastMember = &*it;
    }
    MemberStat& member = *m_lastMember;
    member.stat.copy(item);
    const QString& name = bill.userName ? *bill.userName : m_noName;
    if (!name.isEmpty())
        member.userName = name;
    else if (bill.userid == m_userId && !m_userName.isEmpty())
        member.userName = m_userName;
    else
        member.userName = m_none;
}

void StatAccumulator::addAmount(CategoryStat& entry, const Bill& bill, double amount)
{
    if (bill.isAllSpend() || (bill.type == Bill::kBaoxiao && bill.hasBaoxiaoedCompat()))
        entry.stat.addPureSpend(amount);
    else if (bill.isAllIncome())
        entry.stat.addPureIncome(amount);
}

CategoryStat& StatAccumulator::bookSingle(QHash<qint64, CategoryStat>& map, QList<qint64>& order, qint64 id,
                                          const Bill& bill, double amount, bool pendingTopLevel)
{
    auto it = map.find(id);
    if (it == map.end()) {
        it = map.insert(id, CategoryStat(bill.category));
        order << id;
    }
    addAmount(*it, bill, amount);
    // A parent entry still waiting for its category is a top-level one.
    const bool topLevel = it->category ? isTopLevelCategory(*it->category) : pendingTopLevel;
    if (amount != 0 && topLevel)
        it->addSelfValue(amount);
    return *it;
}

void StatAccumulator::bookCategory(const Bill& bill, double amount)
{
    if (!bill.category)
        return;
    Side& side = bill.isAllIncome() ? m_income : m_spend;
    const Category& c = *bill.category;
    const qint64 id = c.id.value_or(bill.cateid.value_or(-1));
    const int level = c.level.value_or(1);
    const qint64 parent = c.parentid.value_or(-1);
    if (level == 2 && parent > 0) {
        bookSingle(side.subs[parent], side.subOrder[parent], id, bill, amount, false);
        auto top = side.top.find(parent);
        if (top == side.top.end()) {
            // Its category is read with every other missing parent in finish().
            top = side.top.insert(parent, CategoryStat());
            side.topOrder << parent;
            side.pendingParents.insert(parent, bill.type);
        }
        addAmount(*top, bill, amount);
    } else if (level == 1 && parent == -1) {
        // A bill of the parent itself names it, whichever came first.
        if (side.pendingParents.remove(id) > 0)
            side.top[id].category = bill.category;
        bookSingle(side.top, side.topOrder, id, bill, amount, true);
    }
}

DbResult<void> StatAccumulator::resolveParents()
{
    QList<qint64> ids;
    for (const Side* side : {&m_spend, &m_income})
        ids << side->pendingParents.keys();
    if (ids.isEmpty())
        return {};
    const DbResult<QList<Category>> read = CategoryDao().listByIds(ids);
    if (!read)
        return DbError{read.error()};
    QHash<qint64, std::shared_ptr<const Category>> found;
    for (const Category& c : read.value()) {
        if (c.id)
            found.insert(*c.id, std::make_shared<const Category>(c));
    }
    for (Side* side : {&m_spend, &m_income}) {
        for (auto it = side->pendingParents.cbegin(); it != side->pendingParents.cend(); ++it) {
            std::shared_ptr<const Category> category = found.value(it.key());
            if (!category) {
                // Shown under the parent id until the category arrives.
                Category placeholder(QString::number(it.key()), it.value());
                placeholder.id = it.key();
                placeholder.parentid = -1;
                placeholder.level = 1;
                category = std::make_shared<const Category>(placeholder);
            }
            side->top[it.key()].category = category;
        }
        side->pendingParents.clear();
    }
    return {};
}

QList<CategoryStat> StatAccumulator::output(Side& side)
{
    QList<CategoryStat> out;
    out.reserve(side.topOrder.size());
    for (const qint64 id : std::as_const(side.topOrder)) {
        CategoryStat entry = side.top.value(id);
        const auto subs = side.subs.constFind(id);
        if (subs != side.subs.constEnd()) {
            QList<CategoryStat> list;
            for (const qint64 subId : side.subOrder.value(id))
                list << subs->value(subId);
            entry.subList = list;
        }
        out << entry;
    }
    return out;
}

void StatAccumulator::appendAverage(QList<std::shared_ptr<TimeGroupStat>>& list,
                                    std::shared_ptr<TimeGroupStat> average, int n) const
{
    const std::optional<StatSet> set = LocalStatHelper::getAverageStatSet(m_total, n);
    if (!set)
        return;
    average->isAverage = true;
    average->periodCount = n;
    average->stat = *set;
    list << average;
}

void StatAccumulator::closeSeries(TimeRangeStatistics& out)
{
    switch (m_series) {
    case Series::None:
        return;
    case Series::Years: {
        if (m_year.entry)
            m_periods << m_year.entry;
        const int n = static_cast<int>(m_periods.size());
        appendAverage(m_periods, std::make_shared<YearStat>(S::average(), -1), n);
        out.timeGroupStats = m_periods;
        return;
    }
    case Series::Months: {
        if (m_month.entry)
            m_periods << m_month.entry;
        const int n = static_cast<int>(m_periods.size());
        appendAverage(m_periods, std::make_shared<MonthStat>(S::average(), -1), n);
        out.timeGroupStats = m_periods;
        return;
    }
    case Series::Days: {
        // Bills on a single day (or none) make no day series.
        if (m_periods.isEmpty())
            return;
        m_periods << m_day.entry;
        // Up to today, or to the newest day with bills when bills lie
        // ahead, never past the period; counted in calendar days so that a
        // 23- or 25-hour day counts once.
        const qint64 today = getEndOfDay(Clock::instance().nowMs() / 1000);
        const qint64 newest = getEndOfDay(std::static_pointer_cast<DayStat>(m_periods.first())->time);
        const qint64 last = std::min(std::max(today, newest), m_end);
        const qint64 days = last < m_start ? 0 : localDateOf(m_start).daysTo(localDateOf(last)) + 1;
        appendAverage(m_periods, std::make_shared<DayStat>(S::average(), -1), static_cast<int>(days));
        out.timeGroupStats = m_periods;
        return;
    }
    }
}

DbResult<TimeRangeStatistics> StatAccumulator::finish()
{
    if (const DbResult<void> parents = resolveParents(); !parents)
        return DbError{parents.error()};
    TimeRangeStatistics out;
    out.stat = m_total;
    closeSeries(out);
    out.spendCateStats = output(m_spend);
    out.incomeCateStats = output(m_income);
    QList<MemberStat> members;
    members.reserve(m_memberOrder.size());
    for (const QString& id : std::as_const(m_memberOrder))
        members << m_members.value(id);
    out.memberStats = members;
    out.bills = std::move(m_bills);
    return out;
}

} // namespace zv
