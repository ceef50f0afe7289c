/*
 * Holds the values the home views share, fills several of them on first read and announces changes
 * by signal. A change of the home month drives the others: its own signal goes out first, then the
 * budget counter moves, then new weekly params drop the loaded weekly data. Home bills and budget
 * data are accepted only while a reader is registered, so a view must start watching before they
 * are set. User settings are read here but not written; storing them is the caller's part.
 */
#include "model/home/home_state.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/kv_type_error.h"
#include "core/user_api_configs.h"
#include "model/billlist/home_page_data_list.h"
#include "model/budget/budget_set_v2.h"

#include <QDebug>
#include <QSet>

namespace zv {

HomeState& HomeState::instance()
{
    // Never destroyed: services may still read it while the process ends.
    static HomeState* state = new HomeState;
    return *state;
}

QString HomeState::baseCurrency() const
{
    return UserApiConfigs::getBaseCurrency();
}

// The last code is remembered per user, so the first announcement for another account emits even
// when the code is the same.
void HomeState::setBaseCurrency(const QString& code)
{
    const QString user = CoreHooks::userId ? CoreHooks::userId() : QString();
    const auto it = m_baseCurrencies.constFind(user);
    if (it != m_baseCurrencies.constEnd() && *it == code)
        return;
    m_baseCurrencies.insert(user, code);
    Q_EMIT baseCurrencyChanged(code);
}

HomeState::HomeState(QObject* parent)
    : QObject(parent), m_navKey(QStringLiteral("bills")), m_homeDataReaders([this] {
          if (m_homeData) {
              m_homeData.reset();
              Q_EMIT homeDataChanged();
          }
      }),
      m_budgetRefresh(Clock::instance().nowMs()), m_budgetReaders([this] {
          if (m_budgetData) {
              m_budgetData.reset();
              Q_EMIT homeBudgetDataChanged();
          }
      })
{
    // Unlike the two data sets above, a dropped switch value emits nothing: the next read simply
    // takes the configuration.
    for (Switch which : {Switch::Asset, Switch::BaoXiao, Switch::BalanceSheet})
        slot(which).watchers = std::make_unique<WatcherSet>([this, which] { slot(which).value.reset(); });
}

HomeState::~HomeState() = default;

// Home month and navigation.

DateFilter HomeState::homeMonth() const
{
    // Fixed at the first read: when the calendar month turns, the home month stays until a setter
    // changes it.
    if (!m_homeMonth)
        m_homeMonth = DateFilter::newMonthFilter();
    return *m_homeMonth;
}

void HomeState::storeHomeMonth(const DateFilter& month)
{
    // Only month filters are home months; anything else means this month.
    m_homeMonth =
        month.isMonthFilter() ? DateFilter::create(month.year, month.month) : DateFilter::newMonthFilter();
}

void HomeState::setHomeMonth(const DateFilter& month)
{
    // This read also fills an unset month, so setting the current month on a fresh state counts as
    // no change.
    const DateFilter old = homeMonth();
    storeHomeMonth(month);
    if (m_homeMonth->year == old.year && m_homeMonth->month == old.month)
        return;
    onHomeMonthChanged();
}

void HomeState::resetHomeMonth(const DateFilter& month)
{
    storeHomeMonth(month);
    onHomeMonthChanged();
}

void HomeState::onHomeMonthChanged()
{
    const DateFilter month = *m_homeMonth;
    // The new month is already stored here, so listeners of this signal and of the two that follow
    // read it from homeMonth().
    Q_EMIT homeMonthChanged(month);
    resetHomeBudgetRefresh();
    publishWeeklyParams(WeeklyEntryStatParams{weeklyCode(month), 0});
}

void HomeState::setNavKey(const QString& key)
{
    if (m_navKey == key)
        return;
    m_navKey = key;
    Q_EMIT navKeyChanged(m_navKey);
}

// Feature switches.

HomeState::SwitchSlot& HomeState::slot(Switch which) const
{
    // The enumeration value is the array index, so a new Switch also needs a larger m_switches and
    // a place in the lists that the constructor and unwatchSwitches walk.
    return m_switches[int(which)];
}

bool HomeState::readSwitch(Switch which)
{
    switch (which) {
    case Switch::Asset:
        return UserApiConfigs::isAssetOpen();
    case Switch::BaoXiao:
        return UserApiConfigs::isBaoXiaoOpen();
    case Switch::BalanceSheet:
        return UserApiConfigs::isAssetRecordOpened();
    }
    return false;
}

bool HomeState::switchValue(Switch which) const
{
    const SwitchSlot& s = slot(which);
    if (s.value)
        return *s.value;
    // Nobody watches: the configuration is the value.
    return readSwitch(which);
}

bool HomeState::watchSwitch(Switch which, QObject* watcher)
{
    SwitchSlot& s = slot(which);
    // The first watcher takes a fresh value from the configuration; later ones share the held
    // value, including one put there by setSwitch.
    if (s.watchers->isEmpty() || !s.value)
        s.value = readSwitch(which);
    s.watchers->add(watcher);
    if (s.watchers->isEmpty())
        s.value.reset(); // no watcher was given
    return switchValue(which);
}

void HomeState::setSwitch(Switch which, bool on)
{
    SwitchSlot& s = slot(which);
    // Read before the new value is stored, or the comparison below would find no change. With no
    // watcher, nothing is stored and the old value is the configuration's.
    const bool old = switchValue(which);
    if (!s.watchers->isEmpty())
        s.value = on;
    if (old != on)
        emitSwitch(which, on);
}

// While watched, the held value can differ from the configuration; sending a fresh read through
// setSwitch updates it and emits only on a difference.
void HomeState::reloadBalanceSheetSwitch()
{
    setSwitch(Switch::BalanceSheet, readSwitch(Switch::BalanceSheet));
}

void HomeState::unwatchSwitches(QObject* watcher)
{
    for (Switch which : {Switch::Asset, Switch::BaoXiao, Switch::BalanceSheet})
        slot(which).watchers->remove(watcher);
}

void HomeState::emitSwitch(Switch which, bool on)
{
    switch (which) {
    case Switch::Asset:
        Q_EMIT assetSwitchChanged(on);
        break;
    case Switch::BaoXiao:
        Q_EMIT baoxiaoSwitchChanged(on);
        break;
    case Switch::BalanceSheet:
        Q_EMIT balanceSheetSwitchChanged(on);
        break;
    }
}

// The desktop month's bills.

std::shared_ptr<const HomePageDataList> HomeState::homeData() const
{
    if (m_homeData)
        return m_homeData;
    // Not kept, so two calls without loaded data return different objects.
    return std::make_shared<const HomePageDataList>(DateFilter::newMonthFilter());
}

void HomeState::setHomeData(std::shared_ptr<const HomePageDataList> data)
{
    // Kept only while somebody reads it, like the list it replaces.
    if (m_homeDataReaders.isEmpty())
        return;
    m_homeData = std::move(data);
    Q_EMIT homeDataChanged();
}

void HomeState::markHomeBillsSynced(const QList<qint64>& ids)
{
    if (!m_homeData || !m_homeData->list || ids.isEmpty())
        return;
    const QSet<qint64> synced(ids.cbegin(), ids.cend());
    QList<qint64> marked;
    // The listed bills themselves: the rows drawn from them show the change.
    for (const std::shared_ptr<Bill>& bill : m_homeData->list->bills) {
        // Only bills waiting as changed are touched. With ids 4 and 7, where 7 is already
        // synchronised, only 4 is reported, and repeating the call emits nothing.
        if (bill && bill->status == Bill::kStatusChanged && synced.contains(bill->id)) {
            bill->status = Bill::kStatusSynced;
            marked << bill->id;
        }
    }
    if (!marked.isEmpty())
        Q_EMIT homeBillsMarked(marked);
}

std::shared_ptr<const HomePageDataList> HomeState::watchHomeData(QObject* reader)
{
    // Keeps the empty list for the reader, so later reads return the same object until setHomeData
    // replaces it. No signal is needed, as the caller gets the list as the result.
    if (m_homeDataReaders.add(reader) && !m_homeData)
        m_homeData = homeData();
    return homeData();
}

// The home budget card.

bool HomeState::enableBudgetEntry(qint64 bookId)
{
    const QString user = CoreHooks::userId ? CoreHooks::userId() : QString();
    // A missing user hook also counts as nobody signed in.
    if (user.isEmpty())
        return false;
    try {
        return KV::getUserBool(QStringLiteral("budget_main_entry_%1").arg(bookId), true);
    } catch (const KvTypeError& e) {
        qWarning() << "HomeState: budget switch has the wrong kind:" << e.what();
        // A stored value of the wrong kind falls back to the same default as a missing one.
        return true;
    }
}

bool HomeState::homeBudgetEnable() const
{
    // Read once, for the book current at the first call; after that a change of book reaches this
    // value only through setHomeBudgetEnable.
    if (!m_budgetEnable)
        m_budgetEnable = enableBudgetEntry(CoreHooks::currentBookId ? CoreHooks::currentBookId() : -1);
    return *m_budgetEnable;
}

void HomeState::setHomeBudgetEnable(bool on)
{
    if (homeBudgetEnable() == on)
        return;
    m_budgetEnable = on;
    Q_EMIT homeBudgetEnableChanged(on);
    resetHomeBudgetRefresh();
}

qint64 HomeState::homeBudgetRefresh() const
{
    return m_budgetRefresh;
}

void HomeState::resetHomeBudgetRefresh()
{
    const qint64 old = homeBudgetRefresh();
    qint64 next = Clock::instance().nowMs();
    // Two changes within one millisecond must still make the card reload.
    if (next == old)
        ++next;
    m_budgetRefresh = next;
    Q_EMIT homeBudgetRefreshChanged(next);
}

void HomeState::bumpHomeBudgetRefresh()
{
    ++m_budgetRefresh;
    Q_EMIT homeBudgetRefreshChanged(m_budgetRefresh);
}

void HomeState::setHomeBudgetData(std::shared_ptr<const BudgetSetV2> data)
{
    // Compared by pointer, so a new object with equal content still counts as a change.
    if (m_budgetReaders.isEmpty() || data == m_budgetData)
        return;
    m_budgetData = std::move(data);
    Q_EMIT homeBudgetDataChanged();
}

std::shared_ptr<const BudgetSetV2> HomeState::watchHomeBudgetData(QObject* reader)
{
    m_budgetReaders.add(reader);
    // Null until budgets have been set; unlike the home bills, no empty object stands in.
    return m_budgetData;
}

// The weekly card.

int HomeState::weeklyCode(const DateFilter& month) const
{
    // A custom source decides for every month, so the rule of -1 for other months below no longer
    // applies.
    if (m_weeklyCodeSource)
        return m_weeklyCodeSource(month);
    if (!month.isThisMonth())
        return -1;
    const qint64 book = CoreHooks::currentBookId ? CoreHooks::currentBookId() : -1;
    try {
        return int(KV::getUserInt(QStringLiteral("main_week_entry_%1").arg(book), 1));
    } catch (const KvTypeError& e) {
        qWarning() << "HomeState: weekly code has the wrong kind:" << e.what();
        return 1;
    }
}

WeeklyEntryStatParams HomeState::weeklyParams() const
{
    // Made on first read without a signal, from the home month and version 0.
    if (!m_weeklyParams)
        m_weeklyParams = WeeklyEntryStatParams{weeklyCode(homeMonth()), 0};
    return *m_weeklyParams;
}

void HomeState::publishWeeklyParams(const WeeklyEntryStatParams& params)
{
    // Stored before the signal, so a listener that calls weeklyParams() gets the new values.
    m_weeklyParams = params;
    Q_EMIT weeklyParamsChanged(params);
    // The loaded data belongs to the old params; the card loads anew.
    if (m_weeklyData) {
        m_weeklyData.reset();
        Q_EMIT weeklyDataChanged();
    }
}

void HomeState::refreshWeekly()
{
    WeeklyEntryStatParams next = weeklyParams();
    // The code stays and only the version moves, {1,0} becoming {1,1}, so the params differ and
    // the loaded data is dropped.
    ++next.version;
    publishWeeklyParams(next);
}

void HomeState::refreshWeeklyType(int code)
{
    WeeklyEntryStatParams next = weeklyParams();
    if (next.code == code)
        return;
    // The version is kept: {1,3} with code 2 becomes {2,3}.
    next.code = code;
    publishWeeklyParams(next);
}

void HomeState::setWeeklyData(std::shared_ptr<WeeklyEntryData> data)
{
    // Setting null while nothing is loaded, or the same object again, emits nothing.
    if (data == m_weeklyData)
        return;
    m_weeklyData = std::move(data);
    Q_EMIT weeklyDataChanged();
}

void HomeState::setWeeklyCodeSource(WeeklyCodeSource source)
{
    // Takes effect when a code is next worked out; params already made keep theirs until the home
    // month is next announced.
    m_weeklyCodeSource = std::move(source);
}

} // namespace zv
