/*
 * Holds the calendar's selected date and the bills shown for it, and turns taps, page changes and
 * month choices into presenter loads. An action moves the selection first and then asks for data,
 * because the result handlers compare each result with the selection and drop mismatches. The
 * presenter calls those handlers directly, and `changed()` tells listeners to read the state
 * again. The month last requested is remembered so that a grid page change following a choice does
 * not load it twice.
 */
#include "ui/calendar/calendar_hub_state.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/kv_type_error.h"
#include "core/responsive.h"
#include "core/user_api_configs.h"
#include "model/billlist/bill_group_day.h"
#include "model/billlist/range_bill_list_day.h"
#include "model/filter/date_filter.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/api/user_api.h"
#include "net/catcher/start_task.h"

#include <QDebug>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// Both parameters are taken by value, so the coroutine owns them while it is suspended and the
// caller's copies may be gone.
QCoro::Task<void> postWeekStart(QString userId, QJsonObject map)
{
    // The choice is already stored on the device; the answer changes nothing.
    auto task = UserAPI().updateConfig(userId, map);
    co_await std::move(task);
}

} // namespace

CalendarHubState::CalendarHubState(int year, int month, QObject* parent)
    : QObject(parent), m_presenter(this), m_selected(openingDate(year, month)),
      m_monthList(std::make_shared<RangeBillListDay>(false))
{
    try {
        m_guideSeen = KV::getSysBool(QString::fromLatin1(kGuideKey), false);
    } catch (const KvTypeError& e) {
        // The flag keeps its default of false, so the hint counts as not yet seen.
        qWarning() << "CalendarHubState: guide flag has the wrong kind:" << e.what();
    }
    refreshStartOfWeek();
}

CalendarHubState::~CalendarHubState()
{
    // The presenter holds a pointer to this view, so it is detached before the members go away.
    m_presenter.detachView();
}

QString CalendarHubState::getSchemaKey(const QDate& date)
{
    // Keys are stored and looked up through this one function; a zero-filled "2024-03-05" would
    // miss the entry "2024-3-5".
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

QDateTime CalendarHubState::openingDate(int year, int month)
{
    const QDateTime now = Clock::instance().now();
    if (year <= 0 || month <= 0 || month > 12)
        return now;
    const QDate first(year, month, 1);
    // A month shorter than today's day of the month opens on its last day,
    // so the requested month is the one shown.
    const int day = std::min(now.date().day(), first.daysInMonth());
    // Opened on the 31st for February 2024, this gives min(31, 29) = 29; without the limit the
    // date would be invalid.
    return QDate(year, month, day).startOfDay();
}

double CalendarHubState::cellWidth(double windowWidth)
{
    // Seven columns share the width left after 32 is taken off: a window 375 wide gives 343 / 7 =
    // 49.
    return (windowWidth - 32) / 7;
}

double CalendarHubState::rowRatio(const QSizeF& window)
{
    const bool landscape = Responsive::isLandscape(window);
    // The ratio divides the cell width, so a smaller value makes taller rows: a 49 wide cell is
    // 61.25 high at 0.8 and about 56.5 at 1.3 / 1.5.
    if (Responsive::isMobile(window) && !landscape)
        return Responsive::isSmallPhone(window) ? 0.8 : 1.3 / 1.5;
    if (landscape && window.width() > 800)
        return 2.2;
    return 1.4 / 0.9;
}

QString CalendarHubState::weekStartValue(int day)
{
    if (day == 7)
        return QStringLiteral("sun");
    if (day == 6)
        return QStringLiteral("sat");
    return QStringLiteral("mon");
}

std::shared_ptr<BillGroupDay> CalendarHubState::groupOf(const QDate& date) const
{
    return m_dayMap.value(getSchemaKey(date));
}

bool CalendarHubState::isTodaySelected() const
{
    return m_selected.date() == Clock::instance().now().date();
}

QDateTime CalendarHubState::changeDate(const QDate& day)
{
    return QDateTime(day, Clock::instance().now().time());
}

void CalendarHubState::refreshStartOfWeek()
{
    const int day = UserApiConfigs::getWeekStart();
    // Any stored value other than 6 or 7 falls back to Monday, so `m_weekStart` is always 1, 6 or
    // 7.
    m_weekStart = (day == 6 || day == 7) ? day : 1;
}

void CalendarHubState::setLoaded()
{
    if (m_loaded)
        return;
    // Set before the signal, so listeners already see `isLoaded()` as true, and a repeated call
    // does not load again.
    m_loaded = true;
    Q_EMIT changed();
    autoRefresh();
}

void CalendarHubState::autoRefresh()
{
    const QDate d = m_selected.date();
    // Recorded before the load, because `pageChanged()` compares against it to decide whether a
    // month still has to be requested.
    m_requestedMonth = QDate(d.year(), d.month(), 1);
    m_presenter.loadMonthData(d.year(), d.month(), d.day());
}

bool CalendarHubState::tapDay(const QDate& day)
{
    if (day == m_selected.date())
        return false;
    // The selection must move before the load, or `onGetBillsOfDay()` would reject the result as
    // belonging to another day.
    m_selected = changeDate(day);
    hideSlideGuide();
    Q_EMIT changed();
    m_presenter.loadBillsByDay(day.year(), day.month(), day.day());
    return true;
}

void CalendarHubState::pageChanged(const QDate& focused)
{
    hideSlideGuide();
    // The grid follows a selection that moved into another month (a tap on
    // an adjacent month's day, the chooser, back to today): that selection
    // keeps its time, and a month it already loads is not loaded again.
    if (focused != m_selected.date())
        m_selected = changeDate(focused);
    // After `chooseMonth()` the months match and only a redraw is needed. After a tap on 1 April
    // while March is shown, the requested month is still March, so April is loaded below.
    if (m_requestedMonth == QDate(focused.year(), focused.month(), 1)) {
        Q_EMIT changed();
        return;
    }
    resetMonth();
    Q_EMIT changed();
    autoRefresh();
}

bool CalendarHubState::chooseMonth(const DateFilter& month)
{
    const QDate shown = m_selected.date();
    if (month.year == shown.year() && month.month == shown.month())
        return false;
    hideSlideGuide();
    m_selected = QDate(month.year, month.month, 1).startOfDay();
    resetMonth();
    // Asked before the view follows, so the grid's page change finds the
    // month already asked for.
    autoRefresh();
    Q_EMIT changed();
    return true;
}

void CalendarHubState::backToToday()
{
    // Only the day is loaded here. When another month was shown, `m_requestedMonth` still names
    // it, so the grid's page change loads today's month.
    m_selected = Clock::instance().now();
    Q_EMIT changed();
    const QDate d = m_selected.date();
    m_presenter.loadBillsByDay(d.year(), d.month(), d.day());
}

void CalendarHubState::setStartOfWeek(int day)
{
    const QJsonObject map{{QStringLiteral("weekstart"), weekStartValue(day)}};
    // Saved first, because `refreshStartOfWeek()` reads the value back from the stored
    // configuration.
    UserApiConfigs::saveConfigs(map);
    refreshStartOfWeek();
    Q_EMIT changed();
    startTask(postWeekStart(AccountManager::instance().userId(), map));
    HomeState::instance().refreshWeekly();
}

void CalendarHubState::hideSlideGuide()
{
    // Called on every tap and page change; the flag limits the write to the first one.
    if (m_guideSeen)
        return;
    m_guideSeen = true;
    KV::saveSysBool(QString::fromLatin1(kGuideKey), true);
}

void CalendarHubState::resetMonth()
{
    // Empties the list object in place, so holders of the pointer from `monthList()` see it
    // emptied too.
    m_monthList->reset();
    m_dayBills.clear();
}

void CalendarHubState::onGetData(int year, int month, std::shared_ptr<RangeBillListDay> list,
                                 std::optional<QList<Bill>> dayBills)
{
    const QDate shown = m_selected.date();
    if (!list || year != shown.year() || month != shown.month())
        return;
    m_monthList = std::move(list);
    m_dayMap.clear();
    for (const BillListRow& row : m_monthList->rows) {
        // Rows whose group is missing or of another type yield null and are skipped.
        auto group = std::dynamic_pointer_cast<BillGroupDay>(row.group);
        if (!group)
            continue;
        const QString key = getSchemaKey(QDateTime::fromSecsSinceEpoch(group->time).date());
        // Several rows can share a day's key; the first one's group is kept.
        if (!m_dayMap.contains(key))
            m_dayMap.insert(key, group);
    }
    // A month without bills arrives with nullopt, which empties the day list.
    processBillList(dayBills.value_or(QList<Bill>()));
    Q_EMIT changed();
}

void CalendarHubState::onGetBillsOfDay(int year, int month, int day, QList<Bill> dayBills)
{
    const QDate shown = m_selected.date();
    if (year != shown.year() || month != shown.month() || day != shown.day())
        return;
    processBillList(dayBills);
    Q_EMIT changed();
}

void CalendarHubState::processBillList(const QList<Bill>& bills)
{
    m_dayBills = bills;
    // Flags that came with the bills are cleared first, so exactly one row ends the group: three
    // bills give false, false, true.
    for (Bill& bill : m_dayBills)
        bill.isGroupLast = false;
    if (!m_dayBills.isEmpty())
        m_dayBills.last().isGroupLast = true;
}

} // namespace zv
