#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

/// The API addresses of one server region: the routes the user may choose
/// from, the default host, and the stored choice and pushed host under keys
/// prefixed with the region's location name.
class LocationHostConfig final
{
public:
    LocationHostConfig(QString locationName, QStringList routes, QString defaultHost);

    QString locationName() const { return m_locationName; }
    const QStringList& routes() const { return m_routes; }
    QString defaultHost() const { return m_defaultHost; }

    /// The selected route when one is chosen, else the config host.
    QString getCurrentHost();
    /// The pushed host, else the default host; always ends in "/".
    QString getConfigHost();
    /// The chosen route ("/" appended), the empty text for automatic.
    QString getSelectHost();
    /// Stores the route unchanged (no "/" added); the empty text means
    /// automatic. Later reads give it as a re-read would, "/" appended.
    void saveSelectHost(const QString& address);
    /// Stores the pushed host unchanged; later reads give it with "/".
    void saveConfigHost(const QString& address);

    QString selectHostKey() const { return m_locationName + QStringLiteral("select_api_host"); }
    QString configHostKey() const
    {
        return QStringLiteral("configkit_") + m_locationName + QStringLiteral("_api_host");
    }

    /// Forgets the cached hosts, so the next reads come from the store (tests).
    void clearCaches();

private:
    QString m_locationName;
    QStringList m_routes;
    QString m_defaultHost;
    QString m_configHost;
    std::optional<QString> m_selectHost;
};

} // namespace zv
