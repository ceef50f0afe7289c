#pragma once

#include "model/read_result.h"
#include "net/configkit/base_config_kit_sub_config.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

/// The offer of a new version in the remote configuration document
/// ("windows" -> "version").
struct UpgradeVersionInfo : BaseConfigKitSubConfig
{
    /// None means the dialog's default title.
    std::optional<QString> title;
    QString versionName;
    qint64 versionCode = -1;
    QStringList changeLogs;
    std::optional<QString> downloadUrl;

    /// None when one of "versionName", "versionCode", "changeLogs" and
    /// "downloadUrl" is absent (null values are allowed); a failure when a
    /// member has another kind. Each change-log element's text form is one line.
    static ReadResult<UpgradeVersionInfo> fromJson(const QJsonObject& json);
};

} // namespace zv
