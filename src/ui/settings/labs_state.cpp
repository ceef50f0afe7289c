/*
 * Keeps the choices behind the network and diagnosis tools and runs the reset of the synced bills.
 * A reset takes two calls: checkReset decides whether the user may be asked, and confirmReset then
 * stamps the time, deletes in steps and restarts the sync. Both use the key from resetGuardKey, so
 * the stamp of one reset is what the next check reads.
 */
#include "ui/settings/labs_state.h"

#include "core/app_state.h"
#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/kv_type_error.h"
#include "core/shared_functions.h"
#include "core/toast.h"
#include "db/bill_bulk_deletion.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/catcher/start_task.h"
#include "net/sync/data_syncer_v2.h"
#include "ui/kit/fps_overlay.h"
#include "ui/kit/stepwise_run.h"

#include <QDebug>
#include <QPointer>

namespace zv {

namespace {

const QString kLabsFpsKey = QStringLiteral("enable_fps");

void labsDefaultRestart()
{
    // The pull state is forgotten before the sync starts; in the other order the sync could go on
    // from the old state and leave the deleted bills out.
    DataSyncerV2& syncer = DataSyncerV2::instance();
    syncer.reset();
    startTask(syncer.startSync());
}

} // namespace

std::function<void()> LabsState::restartSync = labsDefaultRestart;

LabsState::LabsState(QObject* parent) : QObject(parent)
{
    // A stored value of the wrong kind leaves the display off instead of letting the exception out
    // of the constructor.
    try {
        m_fps = KV::getSysInt(kLabsFpsKey, 0) == 1;
    } catch (const KvTypeError& e) {
        qWarning() << "labs:" << kLabsFpsKey << "has the wrong kind:" << e.what();
    }
}

QList<Host> LabsState::routes()
{
    return ServerHostConfig::getSelectHostList(S::network_route(), S::network_route_default());
}

QString LabsState::routeLabel()
{
    const QString selected = ServerHostConfig::getSelectHost();
    for (const Host& host : routes()) {
        if (host.address == selected)
            return host.label;
    }
    return QString();
}

void LabsState::chooseRoute(const Host& host)
{
    toast(S::network_route_switch());
    ServerHostConfig::updateSelectHost(host.address);
    Q_EMIT changed();
}

void LabsState::toggleFps()
{
    m_fps = !m_fps;
    KV::saveSysInt(kLabsFpsKey, m_fps ? 1 : 0);
    Q_EMIT changed();
    if (fpsOverlayKey.overlay)
        fpsOverlayKey.overlay->setOverlayEnabled(m_fps);
}

bool LabsState::tapTitle()
{
    // The first tap makes the count 1 and returns false; the second makes it 2, sets it back to 0
    // and returns true. No time limit applies between them.
    if (++m_titleTaps < 2)
        return false;
    m_titleTaps = 0;
    return true;
}

bool LabsState::isSignedIn()
{
    return AccountManager::instance().isLogin();
}

bool LabsState::isSyncing()
{
    return AppState::instance().syncState().syncing;
}

LabsState::ResetCheck LabsState::checkReset() const
{
    // The running sync is tested first, so a tap during it shows no toast even within the guard
    // time.
    if (isSyncing())
        return ResetCheck::Ignored;
    if (!isExpired(resetGuardKey(), kResetGuardMs)) {
        toast(S::common_refresh_too_quick());
        return ResetCheck::TooQuick;
    }
    return ResetCheck::Ask;
}

QCoro::Task<void> LabsState::confirmReset()
{
    // Stamped before the deletion, so a failed reset also holds back the next one for 60000 ms.
    recordExpire(resetGuardKey());
    // This object may be destroyed while the deletion is awaited, so the code after it touches no
    // member except through this pointer.
    QPointer<LabsState> self(this);
    // Every synchronised bill of the user: a million of them take seconds.
    BillBulkDeletion deletion(BillDao::syncedDataSelection(CoreHooks::userId()));
    DbResult<void> deleted = deletion.begin();
    // Named apart from the co_await, as every lambda (ARCHITECTURE.md, "One thread").
    const auto reportProgress = [self](int percent) {
        if (self)
            Q_EMIT self->localProgress(percent);
    };
    if (deleted)
        deleted = co_await runStepwise(deletion, reportProgress);
    // A failed deletion is only logged; the sync is restarted all the same.
    if (!deleted)
        qWarning().noquote() << "labs: the synced bills were not deleted:" << deleted.error();
    if (restartSync)
        restartSync();
}

} // namespace zv
