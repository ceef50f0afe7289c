/*
 * Keeps the keypad vibration switch in memory after its first read from the settings store; a
 * stored value of the wrong kind counts as off.
 */
#include "core/local_configs.h"

#include "core/kv.h"
#include "core/kv_type_error.h"

#include <QDebug>

namespace zv {

namespace {
// -1 means not read yet, 0 off, 1 on.
int g_vibrate = -1;
}

bool LocalConfigs::isVibrateOn()
{
    if (g_vibrate == -1) {
        try {
            g_vibrate = KV::getUserBool(QStringLiteral("isVibrateOpen"), false) ? 1 : 0;
        } catch (const KvTypeError& e) {
            qWarning() << e.what();
            g_vibrate = 0;
        }
    }
    return g_vibrate == 1;
}

void LocalConfigs::resetCaches()
{
    g_vibrate = -1;
}

} // namespace zv
