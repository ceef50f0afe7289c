#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace zv {

/// The device part of a crash-collection record.
struct AppCenterLogDevice
{
    QString appVersion;
    QString appBuild;
    QString sdkName = QStringLiteral("appcenter.custom");
    QString sdkVersion = QStringLiteral("1.0.1");
    QString appNamespace;
    std::optional<QString> osName;
    std::optional<QString> osVersion;
    std::optional<QString> osApiLevel;
    std::optional<QString> model;
    QString locale;
    /// Minutes east of UTC, as decimal text ("480").
    QString timeZoneOffset;
    QString timeZone;
    /// "<width>x<height>" in physical pixels.
    QString screenSize;
    std::optional<QString> deviceId;

    /// The JSON object text with the members in the service's order; absent values are null.
    QString toJsonText() const;
};

/// The exception part: the event's type text.
struct AppCenterLogException
{
    QString type;

    QString toJsonText() const;
};

/// One "managedError" record of the crash-collection service's ingestion
/// interface. Every member is always written, missing values as null; the
/// exception part is left out only when none is set.
struct AppCenterLog
{
    QString type = QStringLiteral("managedError");
    QDateTime timestamp;
    QDateTime appLaunchTimestamp;
    QString id;
    QString processId;
    QString processName;
    QString userId;
    bool fatal = true;
    AppCenterLogDevice device;
    std::optional<AppCenterLogException> exception;

    /// The JSON object text with the members in the service's order.
    QString toJsonText() const;
    /// The request body: {"logs": [record]}.
    QByteArray toRequestBody() const;

    /// The time in UTC as "yyyy-MM-dd HH:mm:ss.zzz" followed by "Z"; none for an invalid time.
    static std::optional<QString> formatTimestamp(const QDateTime& time);
};

} // namespace zv
