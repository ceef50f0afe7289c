/*
 * Answers questions about the local time zone, the system's region and the signed-in user. The
 * region check reduces a locale name to its region code, replaces deprecated codes and compares
 * the result with CN. The debug check matches the user id from CoreHooks against a list in
 * DeploymentConfig.
 */
#include "core/device_utils.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/deployment_config.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace zv {

int DeviceUtils::getTimeZoneOffsetInSec(int year, int month)
{
    if (year > 0) {
        const QDate day(year, month > 0 ? month : 1, 1);
        // An impossible month such as 13 makes the date invalid and falls through to the present
        // offset.
        if (day.isValid())
            return QDateTime(day, QTime(0, 0)).offsetFromUtc();
    }
    return QDateTime::fromMSecsSinceEpoch(Clock::instance().nowMs()).offsetFromUtc();
}

QString DeviceUtils::normalizeRegionCode(const QString& code)
{
    const QString upper = code.toUpper();
    static const QHash<QString, QString> replaced = {
        {QStringLiteral("BU"), QStringLiteral("MM")}, {QStringLiteral("DD"), QStringLiteral("DE")},
        {QStringLiteral("FX"), QStringLiteral("FR")}, {QStringLiteral("TP"), QStringLiteral("TL")},
        {QStringLiteral("YD"), QStringLiteral("YE")}, {QStringLiteral("ZR"), QStringLiteral("CD")},
    };
    return replaced.value(upper, upper);
}

bool DeviceUtils::isChineseMainLocale(const QString& localeName)
{
    // "zh_Hans_CN.UTF-8@x": the region is the last two-letter part after the language.
    QString name = localeName.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    const QStringList parts = name.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    // Stops before index 0, so the language is not taken for a region: "zh_CN" gives CN, while
    // "zh" alone finds nothing.
    for (qsizetype i = parts.size() - 1; i >= 1; --i) {
        if (parts[i].size() == 2)
            return normalizeRegionCode(parts[i]) == QLatin1String("CN");
    }
    return false;
}

bool DeviceUtils::isChineseMain()
{
    return isChineseMainLocale(QLocale::system().name());
}

bool DeviceUtils::showDebugInfo()
{
    // The hook may be unset, which counts as nobody signed in. Stopping on an empty id matters
    // because a list like "7, ,8" has a blank part that trims to empty and would match it.
    const QString uid = CoreHooks::userId ? CoreHooks::userId() : QString();
    if (uid.isEmpty())
        return false;
    const QStringList ids =
        DeploymentConfig::value(QStringLiteral("debug_user_ids")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& id : ids) {
        if (id.trimmed() == uid)
            return true;
    }
    return false;
}

} // namespace zv
