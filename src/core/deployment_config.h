#pragma once

#include <QJsonObject>
#include <QString>

namespace zv {

/// Values that belong to a deployment rather than to the code: shared secrets
/// with the server, service addresses and app keys. The defaults ship as a
/// resource (core/resources/deployment.json); a file named by the environment
/// variable ZELVIK_DEPLOYMENT, or deployment.json in the application data
/// folder, overrides them key by key. Tests set their own values.
class DeploymentConfig final
{
public:
    static QString value(const QString& key, const QString& def = QString());
    static qint64 intValue(const QString& key, qint64 def = 0);
    /// A switch: JSON true, a non-zero number, or the text "true" or "1".
    static bool boolValue(const QString& key, bool def = false);
    /// Overrides one value for the rest of the process (tests).
    static void set(const QString& key, const QString& value);
    /// Forgets overrides and loaded values; the next read loads again.
    static void reset();

private:
    static const QJsonObject& values();
};

} // namespace zv
