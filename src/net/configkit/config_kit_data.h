#pragma once

#include "model/read_result.h"
#include "net/configkit/config_kit_notice.h"
#include "net/configkit/upgrade_version_info.h"

#include <QJsonObject>
#include <QStringList>
#include <optional>

namespace zv {

/// The remote configuration document: server addresses of the two regions,
/// the resource host, the least time between fetches, backup addresses of
/// the document itself, and the desktop section's notice and version offer.
struct ConfigKitData
{
    /// Mainland server addresses ("apiHost"); the first one is used.
    QStringList apiHost;
    /// Overseas server addresses ("overseasHost"); the first one is used.
    QStringList overseasHost;
    std::optional<QString> resHost;
    /// Least time between two fetches in milliseconds; -1 means no limit.
    qint64 upkitInterval = -1;
    /// Addresses at which the document can be fetched ("upkitUrls").
    QStringList upkitUrls;
    std::optional<UpgradeVersionInfo> version;
    std::optional<ConfigKitNotice> notice;

    /// None for an empty document; a failure when any member (nested ones
    /// included) has another kind than the document allows.
    static ReadResult<ConfigKitData> fromJson(const QJsonObject& json);

    /// An offer is present, newer than the build and meant for it.
    bool canUpgrade(qint64 buildNumber) const;
    /// A notice is present and may show now to this build.
    bool hasNotice(qint64 buildNumber) const;
};

} // namespace zv
