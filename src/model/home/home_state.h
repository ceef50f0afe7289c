#pragma once

#include "model/filter/date_filter.h"
#include "model/home/watcher_set.h"
#include "model/home/weekly_entry_stat_params.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace zv {

class BudgetSetV2;
class HomePageDataList;
class WeeklyEntryData;

/// The state the home views share, one change signal per value:
///
/// - the home month (a month filter; the calendar month until the home page
///   sets it), the selected navigation key ("bills" at every start);
/// - the asset, reimbursement and net-worth switches, read from the user's
///   configuration and kept only while somebody watches them: after the last
///   watcher has gone, the next read takes the configuration again;
/// - the desktop month's bills, likewise kept only while read (empty for
///   the current calendar month otherwise); bills of it that the push
///   synchronised are marked in place (`homeBillsMarked`);
/// - the home budget card: its switch, its reload counter (now in epoch
///   milliseconds whenever the home month or the switch changes, +1 on a
///   bump) and its loaded budgets (kept while watched);
/// - the weekly card: its params (created anew, version 0, at every change
///   of the home month; `refreshWeekly` and `refreshWeeklyType`) and its
///   loaded data, dropped whenever the params change.
///
/// Setters emit only on a real change, except `resetHomeMonth`, which always
/// tells its listeners. Watchers are views that pass themselves to a
/// `watch…` call; they stop watching when destroyed.
class HomeState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeState)

public:
    /// The weekly card's code for a home month.
    using WeeklyCodeSource = std::function<int(const DateFilter& homeMonth)>;

    /// The process-wide instance, made on first use and never destroyed.
    static HomeState& instance();
    /// A separate state (tests); the application uses instance().
    explicit HomeState(QObject* parent = nullptr);
    ~HomeState() override;

    // Home month and navigation.
    DateFilter homeMonth() const;
    /// Stores a month filter; notifies when year or month differ.
    void setHomeMonth(const DateFilter& month);
    /// Stores a month filter and notifies even when it is the same month.
    void resetHomeMonth(const DateFilter& month);
    QString navKey() const { return m_navKey; }
    void setNavKey(const QString& key);

    // Feature switches.
    bool assetSwitch() const { return switchValue(Switch::Asset); }
    bool baoxiaoSwitch() const { return switchValue(Switch::BaoXiao); }
    bool balanceSheetSwitch() const { return switchValue(Switch::BalanceSheet); }
    void setAssetSwitch(bool on) { setSwitch(Switch::Asset, on); }
    void setBaoxiaoSwitch(bool on) { setSwitch(Switch::BaoXiao, on); }
    void setBalanceSheetSwitch(bool on) { setSwitch(Switch::BalanceSheet, on); }
    /// Starts watching and answers the value.
    bool watchAssetSwitch(QObject* watcher) { return watchSwitch(Switch::Asset, watcher); }
    bool watchBaoxiaoSwitch(QObject* watcher) { return watchSwitch(Switch::BaoXiao, watcher); }
    bool watchBalanceSheetSwitch(QObject* watcher) { return watchSwitch(Switch::BalanceSheet, watcher); }
    /// Reads the switch from the configuration again (the asset list does on refresh).
    void reloadBalanceSheetSwitch();
    void unwatchSwitches(QObject* watcher);
    /// The user turned multiple currencies on or off (the settings store
    /// holds the switch; this only tells the views that show totals).
    void notifyMultiCurrencyChanged(bool on) { Q_EMIT multiCurrencyChanged(on); }

    // The base currency of the signed-in user ("" when nobody is signed in).
    /// The user's stored base currency ("CNY" when none is stored).
    QString baseCurrency() const;
    /// Announces a new base currency of the signed-in user after it was
    /// stored; emits `baseCurrencyChanged` unless this user's last announced
    /// code is already `code`.
    void setBaseCurrency(const QString& code);

    // The desktop month's bills.
    std::shared_ptr<const HomePageDataList> homeData() const;
    void setHomeData(std::shared_ptr<const HomePageDataList> data);
    std::shared_ptr<const HomePageDataList> watchHomeData(QObject* reader);
    void unwatchHomeData(QObject* reader) { m_homeDataReaders.remove(reader); }
    /// The bills `ids` of the home data that wait for the push are now
    /// synchronised: their status changes in place, and `homeBillsMarked`
    /// names those that were listed. The rest of the data stays as it is.
    void markHomeBillsSynced(const QList<qint64>& ids);

    // The home budget card.
    bool homeBudgetEnable() const;
    void setHomeBudgetEnable(bool on);
    qint64 homeBudgetRefresh() const;
    /// Adds 1, which makes the card reload.
    void bumpHomeBudgetRefresh();
    std::shared_ptr<const BudgetSetV2> homeBudgetData() const { return m_budgetData; }
    void setHomeBudgetData(std::shared_ptr<const BudgetSetV2> data);
    std::shared_ptr<const BudgetSetV2> watchHomeBudgetData(QObject* reader);
    void unwatchHomeBudgetData(QObject* reader) { m_budgetReaders.remove(reader); }
    /// Whether the budget card of a book is on: never while nobody is
    /// signed in, else the user's switch "budget_main_entry_" + id (default on).
    static bool enableBudgetEntry(qint64 bookId);

    // The weekly card.
    WeeklyEntryStatParams weeklyParams() const;
    /// The same code with the version increased by 1.
    void refreshWeekly();
    /// A new code with the same version; nothing for the current code.
    void refreshWeeklyType(int code);
    std::shared_ptr<WeeklyEntryData> weeklyData() const { return m_weeklyData; }
    void setWeeklyData(std::shared_ptr<WeeklyEntryData> data);
    /// Replaces how a home month gives the card's code; none restores the
    /// default: the stored code of the current book ("main_week_entry_" +
    /// id, 1 when none) for the current calendar month, -1 otherwise.
    void setWeeklyCodeSource(WeeklyCodeSource source);

Q_SIGNALS:
    void homeMonthChanged(const zv::DateFilter& month);
    void navKeyChanged(const QString& key);
    void assetSwitchChanged(bool on);
    void baoxiaoSwitchChanged(bool on);
    void balanceSheetSwitchChanged(bool on);
    void multiCurrencyChanged(bool on);
    void baseCurrencyChanged(const QString& code);
    void homeDataChanged();
    /// Listed bills became synchronised; nothing else of the home data changed.
    void homeBillsMarked(const QList<qint64>& ids);
    void homeBudgetEnableChanged(bool on);
    void homeBudgetRefreshChanged(qint64 value);
    void homeBudgetDataChanged();
    void weeklyParamsChanged(const zv::WeeklyEntryStatParams& params);
    void weeklyDataChanged();

private:
    enum class Switch
    {
        Asset,
        BaoXiao,
        BalanceSheet,
    };
    struct SwitchSlot
    {
        std::optional<bool> value;
        std::unique_ptr<WatcherSet> watchers;
    };

    SwitchSlot& slot(Switch which) const;
    static bool readSwitch(Switch which);
    bool switchValue(Switch which) const;
    void setSwitch(Switch which, bool on);
    bool watchSwitch(Switch which, QObject* watcher);
    void emitSwitch(Switch which, bool on);

    void storeHomeMonth(const DateFilter& month);
    /// The home month changed: the budget counter and the weekly params start again.
    void onHomeMonthChanged();
    void resetHomeBudgetRefresh();
    int weeklyCode(const DateFilter& month) const;
    void publishWeeklyParams(const WeeklyEntryStatParams& params);

    mutable std::optional<DateFilter> m_homeMonth;
    QString m_navKey;
    QHash<QString, QString> m_baseCurrencies; // user id -> last announced code
    mutable SwitchSlot m_switches[3];
    std::shared_ptr<const HomePageDataList> m_homeData;
    WatcherSet m_homeDataReaders;
    mutable std::optional<bool> m_budgetEnable;
    qint64 m_budgetRefresh;
    std::shared_ptr<const BudgetSetV2> m_budgetData;
    WatcherSet m_budgetReaders;
    mutable std::optional<WeeklyEntryStatParams> m_weeklyParams;
    std::shared_ptr<WeeklyEntryData> m_weeklyData;
    WeeklyCodeSource m_weeklyCodeSource;
};

} // namespace zv
