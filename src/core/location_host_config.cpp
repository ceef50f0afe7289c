/*
 * Works out which API address a region uses: the user's chosen route if there is one, else the
 * pushed host, else the default. Both stored addresses are read on first use and then served from
 * members, and the save methods update member and store together. Addresses handed out end in "/",
 * except the empty text that stands for the automatic choice.
 */
#include "core/location_host_config.h"

#include "core/kv.h"
#include "core/kv_type_error.h"

#include <QDebug>

namespace zv {

namespace {

QString readText(const QString& key, const QString& def)
{
    try {
        return KV::getSysString(key, false, def);
    } catch (const KvTypeError& e) {
        qWarning() << e.what();
        return def;
    }
}

QString withSlash(QString address)
{
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    return address;
}

} // namespace

LocationHostConfig::LocationHostConfig(QString locationName, QStringList routes, QString defaultHost)
    : m_locationName(std::move(locationName)), m_routes(std::move(routes)),
      m_defaultHost(std::move(defaultHost))
{
}

QString LocationHostConfig::getCurrentHost()
{
    const QString selected = getSelectHost();
    return selected.isEmpty() ? getConfigHost() : selected;
}

QString LocationHostConfig::getConfigHost()
{
    // Empty doubles as "not read yet", which works because withSlash() never returns an empty
    // text.
    if (m_configHost.isEmpty())
        m_configHost = withSlash(readText(configHostKey(), m_defaultHost));
    return m_configHost;
}

QString LocationHostConfig::getSelectHost()
{
    if (!m_selectHost) {
        const QString stored = readText(selectHostKey(), QString());
        // The empty text must stay empty: turned into "/", it would pass for a chosen route in
        // getCurrentHost(). The optional separates "read and empty" from "not read".
        m_selectHost = stored.isEmpty() ? stored : withSlash(stored);
    }
    return *m_selectHost;
}

// The store keeps the address as given; the cache holds what a re-read of
// it gives, so one run never sees the same address in two forms.
void LocationHostConfig::saveSelectHost(const QString& address)
{
    m_selectHost = address.isEmpty() ? address : withSlash(address);
    KV::saveSysString(selectHostKey(), address);
}

void LocationHostConfig::saveConfigHost(const QString& address)
{
    m_configHost = withSlash(address);
    KV::saveSysString(configHostKey(), address);
}

void LocationHostConfig::clearCaches()
{
    m_configHost.clear();
    m_selectHost.reset();
}

} // namespace zv
