/*
 * Backs the settings list with the values its rows show and the actions their switches run. Some
 * values are members that `load` fills, others are read on demand from `HomeState`,
 * `GracePeriodState` or `UserApiConfigs`, so a toggle flips either its member or the value it has
 * just read. Most toggles go on to `_onUpdateSwitch`, which writes the local value and may start a
 * server copy; quick open, expanded subcategories, the budget and weekly entries, theme and
 * language have storage paths of their own. `_onUpdateSwitch` does not emit `changed`, so its
 * callers must.
 */
#include "ui/settings/settings_page_state.h"

#include "core/app_state.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/kv_type_error.h"
#include "core/local_auth_kit.h"
#include "core/user_api_configs.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/api/user_api.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "ui/asset/credit/graceperiod/grace_period_state.h"
#include "ui/home/budget/budget_entry_switch.h"
#include "ui/home/weekly/weekly_entry_helper.h"
#include "ui/theme/theme_helper.h"

#include <QDebug>
#include <QJsonObject>

namespace zv {

namespace {

const QString kQuickOpen = QStringLiteral("isQuickOpen");

// A stored value of another kind makes the read throw. Catching it here keeps one bad entry from
// leaving `load` halfway, before it marks the state loaded and emits `changed`.
bool readUserBool(const QString& key, bool def)
{
    try {
        return KV::getUserBool(key, def);
    } catch (const KvTypeError& e) {
        qWarning() << "Settings:" << key << "has the wrong kind:" << e.what();
        return def;
    }
}

// The parameters are taken by value because `sendServerCopy` returns while the request is still
// pending; references to its arguments could dangle after the `co_await`.
QCoro::Task<void> postSwitch(QString userId, QString key, int value)
{
    QJsonObject switches;
    switches.insert(key, value);
    const APIResult result = co_await UserAPI().updateConfig(userId, switches);
    // The local value stands whatever the server says; the request carries
    // the token, so only the switch and the code are logged.
    if (!result.isSuccess())
        qInfo().noquote() << "Settings: the server copy of" << key << "failed with code"
                          << result.ec.value_or(-1);
}

} // namespace

// The thousands flag is read here, not in `load`: the member has no default initialiser and would
// otherwise hold an indeterminate value.
SettingsPageState::SettingsPageState(QObject* parent)
    : QObject(parent), m_thousands(UserApiConfigs::isThousandsEnabled())
{
}

void SettingsPageState::load()
{
    m_billTime = UserApiConfigs::isBillTimeOpen();
    m_billImage = UserApiConfigs::isBillImageOpen();
    m_billFlag = UserApiConfigs::isBillFlagOpen();
    m_coupon = UserApiConfigs::isCouponOpen();
    m_expandSubList = UserApiConfigs::isExpandSubList();
    m_quickOpen = readUserBool(kQuickOpen, false);
    LocalAuthKit::init();
    // Set before the signal, so a slot that asks `loaded` during `changed` already gets true.
    m_loaded = true;
    Q_EMIT changed();
}

bool SettingsPageState::isSignedIn()
{
    return AccountManager::instance().isLogin();
}

// This and the static getters below keep no copy in the page. They ask their source on each call,
// so they do not depend on `load`, and a toggle must update that source before it emits `changed`.
bool SettingsPageState::assetOn()
{
    return HomeState::instance().assetSwitch();
}

bool SettingsPageState::baoxiaoOn()
{
    return HomeState::instance().baoxiaoSwitch();
}

bool SettingsPageState::gracePeriodOn()
{
    return GracePeriodState::instance().switchOn();
}

bool SettingsPageState::balanceSheetOn()
{
    return HomeState::instance().balanceSheetSwitch();
}

bool SettingsPageState::multiCurrencyOn()
{
    return UserApiConfigs::isMultiCurrencyOpen();
}

QString SettingsPageState::baseCurrency()
{
    return HomeState::instance().baseCurrency();
}

bool SettingsPageState::budgetEntryOn()
{
    return HomeState::instance().homeBudgetEnable();
}

// Only -1 means hidden; a code of 0 or 2 counts as shown just as 1 does.
bool SettingsPageState::weeklyEntryOn()
{
    return HomeState::instance().weeklyParams().code != -1;
}

bool SettingsPageState::redSpend()
{
    return UserApiConfigs::getMoneyColorFlag();
}

// With nobody signed in the value stays local, and nothing is queued here for a later sign-in.
// Otherwise the task is started and not awaited, so the toggle goes on without the server's
// answer.
void SettingsPageState::sendServerCopy(const QString& key, int value)
{
    if (!isSignedIn())
        return;
    startTask(postSwitch(AccountManager::instance().userId(), key, value));
}

// The store and the server get 1 or 0, while the event carries the bool itself. The local write
// comes first, so it has been made by the time a listener of the event runs.
void SettingsPageState::_onUpdateSwitch(const QString& key, const QString& event, bool value)
{
    const int stored = value ? 1 : 0;
    UserApiConfigs::updateUserSwitch(key, stored);
    if (!event.isEmpty())
        EventBus::eventBus().sendEvent(event, value);
    sendServerCopy(key, stored);
}

// The row reads the member, so `changed` can go out before the value is stored. There is no login
// check: signed out, the switch still works and only the server copy is left out.
void SettingsPageState::_toggleBillTime()
{
    m_billTime = !m_billTime;
    Q_EMIT changed();
    _onUpdateSwitch(QStringLiteral("billtimeon"), QString(), m_billTime);
}

void SettingsPageState::_toggleBillFlag()
{
    m_billFlag = !m_billFlag;
    Q_EMIT changed();
    _onUpdateSwitch(QStringLiteral("billflag"), QString(), m_billFlag);
}

void SettingsPageState::_toggleBillImage()
{
    // The check stands before the flip, so a refused tap leaves the member, the store and the row
    // as they were.
    if (!AccountManager::instance().checkLogin())
        return;
    m_billImage = !m_billImage;
    Q_EMIT changed();
    _onUpdateSwitch(QStringLiteral("billimageon"), QString(), m_billImage);
}

void SettingsPageState::_toggleCoupon()
{
    m_coupon = !m_coupon;
    Q_EMIT changed();
    _onUpdateSwitch(QStringLiteral("couponon"), QString(), m_coupon);
}

// The new value is the opposite of what `HomeState` holds. The holder is set before `changed`,
// because the row is rebuilt from `baoxiaoOn`, which reads it back.
void SettingsPageState::_toggleBaoxiaoSwitch()
{
    if (!AccountManager::instance().checkLogin())
        return;
    const bool on = !HomeState::instance().baoxiaoSwitch();
    HomeState::instance().setBaoxiaoSwitch(on);
    _onUpdateSwitch(QStringLiteral("baoxiaoon"), QString(), on);
    Q_EMIT changed();
}

// The stored key is "assetrecord", while the holder and the getter call the same switch the
// balance sheet; a search for one name does not find the other.
void SettingsPageState::_toggleAssetRecordSwitch()
{
    if (!AccountManager::instance().checkLogin())
        return;
    const bool on = !HomeState::instance().balanceSheetSwitch();
    HomeState::instance().setBalanceSheetSwitch(on);
    _onUpdateSwitch(QStringLiteral("assetrecord"), QString(), on);
    Q_EMIT changed();
}

void SettingsPageState::_toggleAssetSwitch()
{
    if (!AccountManager::instance().checkLogin())
        return;
    const bool on = !HomeState::instance().assetSwitch();
    // Stored before the holder moves, so views that read the configuration
    // on the holder's signal see the new value.
    _onUpdateSwitch(QStringLiteral("asseton2"), QString(), on);
    HomeState::instance().setAssetSwitch(on);
    Q_EMIT changed();
}

void SettingsPageState::_toggleGracePeriodSwitch()
{
    if (!AccountManager::instance().checkLogin())
        return;
    const bool on = !GracePeriodState::instance().switchOn();
    // As with the asset switch, the value is stored before the holder changes.
    _onUpdateSwitch(QStringLiteral("graceperiod"), QString(), on);
    GracePeriodState::instance().setSwitchOn(on);
    Q_EMIT changed();
}

void SettingsPageState::_toggleMultiCurrency()
{
    if (!AccountManager::instance().checkLogin())
        return;
    // This flag is read from `UserApiConfigs` rather than a holder. It is taken once, before the
    // store step, and the same `on` then serves both the store and the notice to `HomeState`.
    const bool on = !UserApiConfigs::isMultiCurrencyOpen();
    _onUpdateSwitch(QStringLiteral("mcurrency"), QString(), on);
    HomeState::instance().notifyMultiCurrencyChanged(on);
    EventBus::eventBus().sendEvent(QStringLiteral("bill.main_refresh_local"));
    Q_EMIT changed();
}

void SettingsPageState::_toggleThousands()
{
    m_thousands = !m_thousands;
    EventBus::eventBus().sendEvent(QStringLiteral("bill.main_refresh_ui"));
    _onUpdateSwitch(QStringLiteral("thousands"), QString(), m_thousands);
    Q_EMIT changed();
}

// A device preference: it is written through `KV` under the user's key, with no event or server
// copy. If the write fails, this object keeps the flipped value, but a later `load` reads whatever
// is stored.
void SettingsPageState::_toggleQuickOpen()
{
    m_quickOpen = !m_quickOpen;
    Q_EMIT changed();
    if (!KV::saveUserBool(kQuickOpen, m_quickOpen))
        qWarning() << "Settings: the quick open mode could not be stored";
}

void SettingsPageState::_toggleExpandSubList()
{
    m_expandSubList = !m_expandSubList;
    Q_EMIT changed();
    // This has its own update call instead of `_onUpdateSwitch`, so no event or server copy is
    // started from here.
    UserApiConfigs::updateExpandSubList(m_expandSubList);
}

void SettingsPageState::_toggleBudgetEntry()
{
    if (!AccountManager::instance().checkLogin())
        return;
    const bool on = !HomeState::instance().homeBudgetEnable();
    switchBudgetEntry(on, false);
    // `budgetEntryOn` reads this holder, so it has to change before `changed` makes the rows ask
    // again.
    HomeState::instance().setHomeBudgetEnable(on);
    Q_EMIT changed();
}

void SettingsPageState::_toggleWeeklyStatEntry()
{
    const int code = HomeState::instance().weeklyParams().code;
    // Any shown code goes to -1, and -1 goes to 1. A code of 2 therefore becomes -1 on the first
    // tap and 1 on the second; the 2 does not come back.
    const int next = code == -1 ? 1 : -1;
    HomeState::instance().refreshWeeklyType(next);
    // The choice is stored under the current book's id, so it belongs to that book.
    WeeklyEntryHelper::setWeeklyEntry(BookManager::instance().currentBook().bookid, next);
    Q_EMIT changed();
}

// The early return covers red only; a repeated choice of false is stored, sent and announced
// again. This is the one caller here that names an event, and its listeners receive `redSpend` as
// the value.
void SettingsPageState::_onSwitchColor(bool redSpend)
{
    if (redSpend && UserApiConfigs::getMoneyColorFlag())
        return;
    _onUpdateSwitch(QStringLiteral("moneycolor"), QStringLiteral("money_color_switch"), redSpend);
    Q_EMIT changed();
}

void SettingsPageState::setTheme(const QString& themeId)
{
    ThemeHelper::setTheme(themeId);
    AppState::instance().setThemeId(themeId);
    // The main window restyles on the id's signal; without one (a page shown
    // on its own) the theme is applied here.
    const ThemeData wanted = ThemeHelper::getTheme(themeId).first;
    // Only darkness is compared. Going from dark to "white", the two differ if nothing has
    // restyled yet and the theme is applied; if a listener has already done it, both are light and
    // the second restyle is skipped.
    if (ThemeHelper::currentTheme().isDark() != wanted.isDark())
        ThemeHelper::applyTheme(wanted);
    Q_EMIT changed();
}

// An id other than the two known ones, the empty one included, is named as the automatic theme.
QString SettingsPageState::getThemeName()
{
    const QString id = AppState::instance().themeId();
    if (id == QLatin1String("dblack"))
        return S::theme_id_dark();
    if (id == QLatin1String("white"))
        return S::theme_id_white();
    return S::theme_id_auto();
}

// A failed write is only logged, and the running application still changes language. `changed`
// comes after the texts are loaded, so rows built on it pick up the new ones.
void SettingsPageState::_setLanguage(const QString& code)
{
    if (!KV::saveSysString(QStringLiteral("app_language"), code))
        qWarning() << "Settings: the language could not be stored";
    AppState::instance().setLanguage(code);
    // The main window loads the texts on the language's signal; this is a
    // no-op then, and makes the switch hold without one.
    S::load(AppLocale(code));
    Q_EMIT changed();
}

} // namespace zv
