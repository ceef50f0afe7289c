#pragma once

#include "net/configkit/config_kit_data.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

/// Reads the remote configuration document and applies it: server and
/// resource hosts, the least time between fetches, the backup addresses of
/// the document, and the notice and version offer meant for this build.
///
/// The document is fetched from the address that answered last (else the
/// deployment setting "configkit_url"), with at most three attempts that
/// walk the stored ring of backup addresses. Nothing is ever reported to the
/// user: a failed fetch gives no result. All state lives in the settings
/// store, device-wide.
class ConfigKit final
{
public:
    ConfigKit() = delete;

    /// The applied document, or none when the interval has not passed yet,
    /// no address answered or applying it failed. Its notice and offer are
    /// only those meant for this build at this moment; a notice handed on
    /// is counted at once.
    static QCoro::Task<std::optional<ConfigKitData>> pull();

    /// The built-in document address (deployment setting "configkit_url").
    static QString defaultUrl();
    /// The user-agent text of the fetch: the HTTP client's name and version,
    /// then ";Zelvik/<version>(<build>);Platform/windows;".
    static QString userAgent();
    /// Whether a server, resource or backup address from the document may be
    /// used: an https host inside the product domains (`ServerAddressPolicy`).
    static bool isAcceptableHost(const QString& address);

    static QCoro::Task<std::optional<ConfigKitData>> _doHttpRequest();
    static QCoro::Task<std::optional<ConfigKitData>> _doHttpRequestOnce(QString url);

private:
    static void applyHosts(const ConfigKitData& data);
    /// isAcceptableHost, logging a refused address without its path or query.
    static bool accept(const QString& address, const char* what);
    static QStringList acceptedUrls(const QStringList& urls);
};

} // namespace zv
