#pragma once

#include "model/read_result.h"
#include "net/configkit/base_config_kit_sub_config.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace zv {

/// A notice of the remote configuration document ("windows" -> "notice"):
/// shown while the build lies in its range, the current second lies in its
/// time window and fewer fetches than `maxShowCount` have brought it. Each
/// notice id has its own device-wide show counter.
struct ConfigKitNotice : BaseConfigKitSubConfig
{
    QString noticeId;
    QString title;
    QString content;
    /// Epoch seconds, both ends included.
    qint64 startTime = 0;
    qint64 endTime = 0;
    qint64 maxShowCount = 1;
    /// Label of the link button; none means the dialog's default label.
    std::optional<QString> gotoTitle;
    /// An in-app link or a web address; none means no link button.
    std::optional<QString> gotoUrl;

    /// None when one of "noticeId", "title", "content", "startTime" and
    /// "endTime" is absent; a failure when a member has another kind.
    static ReadResult<ConfigKitNotice> fromJson(const QJsonObject& json);

    bool isEnable(qint64 buildNumber) const;
    /// Counts one more fetch that brought the notice.
    void markShow() const;
    /// "configkit_notice_count_" followed by the notice id.
    QString getShowCountKey() const;
    /// How many fetches have brought the notice (0 when never).
    qint64 showCount() const;
};

} // namespace zv
