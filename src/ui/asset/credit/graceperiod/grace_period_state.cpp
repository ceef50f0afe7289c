/*
 * Holds the one process-wide copy of the grace-period rows; a changed switch and an outside
 * refresh both end in `reload`, which replaces the rows first and signals afterwards.
 */
#include "ui/asset/credit/graceperiod/grace_period_state.h"

#include "core/user_api_configs.h"
#include "db/asset_dao.h"

#include <QDebug>

namespace zv {

GracePeriodState& GracePeriodState::instance()
{
    static GracePeriodState state;
    return state;
}

bool GracePeriodState::switchOn() const
{
    return UserApiConfigs::isGracePeriodEnabled();
}

void GracePeriodState::setSwitchOn(bool on)
{
    UserApiConfigs::updateUserSwitch(QStringLiteral("graceperiod"), on ? 1 : 0);
    reload();
}

void GracePeriodState::reload()
{
    if (!switchOn()) {
        m_rows.reset();
    } else {
        const DbResult<QList<GracePeriod>> loaded = AssetDao().loadGracePeriodList();
        if (loaded.ok()) {
            m_rows = loaded.value();
        } else {
            qWarning() << "grace periods:" << loaded.error();
            m_rows.reset();
        }
    }
    // Sent on every outcome, so a listener must accept `rows` being none.
    emit rowsChanged();
}

} // namespace zv
