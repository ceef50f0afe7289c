#include "ui/home/home_startup_work.h"

#include "core/home_tile.h"
#include "core/kv.h"
#include "core/kv_keys.h"
#include "core/kv_type_error.h"
#include "core/package_utils.h"
#include "net/account_manager.h"
#include "net/catcher/start_task.h"
#include "net/configkit/config_kit.h"
#include "net/refresh_client_configs.h"
#include "ui/configkit/config_kit_dialogs.h"
#include "ui/kit/changelog/upgrade_info_dialog.h"
#include "ui/kit/show_sheet.h"

#include <QDebug>
#include <QWidget>

namespace zv {

namespace {

const QString kTileRefreshedKey = QStringLiteral("refresh_widget_when_launch_v2");
bool g_enabled = false;

// A flag of the wrong kind counts as not set: the step runs again and
// writes it in the right kind.
bool flagSet(const QString& key)
{
    try {
        return KV::getSysBool(key);
    } catch (const KvTypeError& e) {
        qWarning() << "HomeStartupWork:" << e.what();
        return false;
    }
}

} // namespace

HomeStartupWork* HomeStartupWork::start(QWidget* page)
{
    return g_enabled && page ? new HomeStartupWork(page) : nullptr;
}

void HomeStartupWork::setEnabled(bool on)
{
    g_enabled = on;
}

bool HomeStartupWork::isEnabled()
{
    return g_enabled;
}

HomeStartupWork::HomeStartupWork(QWidget* page) : QObject(page), m_page(page)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &HomeStartupWork::handleUpgradeLog);
    m_timer.start();
}

void HomeStartupWork::handleUpgradeLog()
{
    // Turned off meanwhile (a test that runs the real start-up): nothing.
    if (!m_page || !g_enabled)
        return;
    const QString changeLogKey = KVKeys::showUpgradeLog(PackageUtils::getPackageInfoCompat().buildNumber);
    if (!flagSet(changeLogKey)) {
        // Not awaited: the rest of the work goes on under the open sheet.
        startTask(showSheet(m_page, [](QWidget* context) { return new UpgradeInfoDialog(context); }));
        KV::saveSysBool(changeLogKey, true);
        m_changeLogShown = true;
    }
    if (AccountManager::instance().isLogin() && !flagSet(kTileRefreshedKey)) {
        refreshHomeTile();
        KV::saveSysBool(kTileRefreshedKey, true);
    }
    startTask(refreshClientConfigs(true));
    startTask(startConfigKit(m_page, m_changeLogShown));
    emit started();
}

QCoro::Task<void> HomeStartupWork::startConfigKit(QPointer<QWidget> page, bool changeLogShown)
{
    const std::optional<ConfigKitData> data = co_await ConfigKit::pull();
    if (data && page)
        ConfigKitDialogs::showResult(page, *data, changeLogShown);
}

} // namespace zv
