/*
 * Reads and stores the chart mode, working out a default from the signed-in user while nothing is
 * stored. The default is not saved, so it can change with the user until `save` is called.
 */
#include "ui/statistics/stat_chart_mode.h"

#include "core/core_hooks.h"
#include "core/kv.h"

#include <QDateTime>

#include <limits>

namespace zv {

namespace {

/// Read back when the key is absent: no stored mode has this value.
constexpr qint64 kAbsent = std::numeric_limits<qint64>::min();

} // namespace

int StatChartMode::defaultMode()
{
    if (!CoreHooks::userId || CoreHooks::userId().isEmpty())
        return kBars;
    const std::optional<qint64> registered =
        CoreHooks::userRegisterTime ? CoreHooks::userRegisterTime() : std::nullopt;
    if (!registered)
        return kBars;
    const qint64 cutoff = QDateTime(QDate(2022, 12, 12), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
    // Registration exactly at the cutoff still gives lines.
    return *registered > cutoff ? kBars : kLines;
}

int StatChartMode::read()
{
    const qint64 stored = KV::getSysInt(QString::fromLatin1(kKey), kAbsent);
    if (stored == kAbsent)
        return defaultMode();
    // Any stored value other than `kLines` counts as bars, so callers get one of the two modes.
    return stored == kLines ? kLines : kBars;
}

void StatChartMode::save(int mode)
{
    (void)KV::saveSysInt(QString::fromLatin1(kKey), mode == kLines ? kLines : kBars);
}

} // namespace zv
