#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace zv {

/// Values for the whole device that the server pushes with the client
/// configuration: help page addresses, the public image host and the
/// crash-report switch. Stored device-wide under "apiconfa_" + name; built-in
/// defaults are deployment settings of the same name.
class ApiConfigs final
{
public:
    /// Saves every entry of the server's "configs" object.
    static void saveConfigs(const QJsonObject& map);
    /// Null/undefined removes the value, objects become JSON text, integers,
    /// texts and booleans (as 1/0) are stored; other kinds answer false.
    static bool save(const QString& name, const QJsonValue& value);

    static QString getString(const QString& name, const QString& def = QString());
    /// Under the boolean rule of the settings store.
    static bool getBool(const QString& name, bool def = false);

    static QString getCoverImageHost();
    static QString getAppBeiAn() { return getString(QStringLiteral("app_beian")); }
    static QString getXHSEntry();
    static QString getShareBookGuideUrl();
    static QString getRepeatTaskGuideUrl();
    static QString getInstallmentGuideUrl();
    static bool isCrashKitEnabled() { return getBool(QStringLiteral("crashkit_enable"), true); }
    static void updateCrashKit(bool value) { save(QStringLiteral("crashkit_enable"), QJsonValue(value)); }
};

} // namespace zv
