/*
 * Keeps the launch time and the device id in file-level variables for the run. The id comes from
 * the cache, then from the device-wide store, and failing both from a new random UUID, which is
 * saved for later runs.
 */
#include "core/configs.h"

#include "core/clock.h"
#include "core/kv.h"
#include "core/kv_type_error.h"

#include <QDebug>
#include <QUuid>

namespace zv {

namespace {
QDateTime g_launchTime;
QString g_deviceId;
const QString kDeviceIdKey = QStringLiteral("local_device_id");
} // namespace

void Configs::init()
{
    if (!g_launchTime.isValid())
        g_launchTime = Clock::instance().now();
}

QDateTime Configs::launchTime()
{
    return g_launchTime;
}

QString Configs::getDeviceID()
{
    if (!g_deviceId.isEmpty())
        return g_deviceId;
    QString id;
    try {
        id = KV::getSysString(kDeviceIdKey);
    } catch (const KvTypeError& e) {
        // A value of another kind is no id; a new one replaces it.
        qWarning() << e.what();
    }
    // Covers a missing id, an empty one and the kind mismatch caught above.
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        KV::saveSysString(kDeviceIdKey, id);
    }
    g_deviceId = id;
    return g_deviceId;
}

void Configs::resetCaches()
{
    g_launchTime = QDateTime();
    g_deviceId.clear();
}

} // namespace zv
