/*
 * Writes a crash record as JSON text with a fixed member order. Each toJsonText() feeds its
 * members to an OrderedObject, which joins them in call order, so moving a line there changes the
 * output. The device and exception parts are rendered first and inserted as finished JSON, and
 * toRequestBody() wraps the whole as UTF-8.
 */
#include "net/crash/app_center_log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace zv {

namespace {

// Writes the members in the given order; QJsonObject would sort them.
class OrderedObject
{
public:
    // No value gives a bare null, while an empty text gives "", so the two stay distinct.
    void text(const char* name, const std::optional<QString>& value)
    {
        add(name, value ? quoted(*value) : QStringLiteral("null"));
    }
    void boolean(const char* name, bool value)
    {
        add(name, value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // The text is inserted without quoting or escaping, so it must already be complete JSON, such
    // as the result of another finish().
    void raw(const char* name, const QString& json) { add(name, json); }
    QString finish() const { return QLatin1Char('{') + m_parts.join(QLatin1Char(',')) + QLatin1Char('}'); }

private:
    static QString quoted(const QString& value)
    {
        // The JSON writer does the escaping; the array brackets come off again.
        const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // Compact output has no blanks or line end around the brackets, so cutting one byte from
        // each end is exact: the text a"b is written as ["a\"b"] and leaves "a\"b".
        return QString::fromUtf8(array.mid(1, array.size() - 2));
    }
    void add(const char* name, const QString& json)
    {
        // The name goes through the same escaping as texts do; the value is taken as finished
        // JSON.
        m_parts.append(quoted(QLatin1String(name)) + QLatin1Char(':') + json);
    }

    QStringList m_parts;
};

} // namespace

QString AppCenterLogDevice::toJsonText() const
{
    OrderedObject o;
    o.text("appVersion", appVersion);
    o.text("appBuild", appBuild);
    o.text("sdkName", sdkName);
    o.text("sdkVersion", sdkVersion);
    o.text("appNamespace", appNamespace);
    o.text("osName", osName);
    o.text("osVersion", osVersion);
    o.text("osApiLevel", osApiLevel);
    o.text("model", model);
    o.text("locale", locale);
    o.text("timeZoneOffset", timeZoneOffset);
    o.text("timeZone", timeZone);
    o.text("screenSize", screenSize);
    o.text("deviceId", deviceId);
    return o.finish();
}

QString AppCenterLogException::toJsonText() const
{
    OrderedObject o;
    o.text("type", type);
    return o.finish();
}

// A time of 08:30 at UTC+8 comes out with the clock part "00:30:00.000Z".
std::optional<QString> AppCenterLog::formatTimestamp(const QDateTime& time)
{
    // An invalid time would format to an empty text and leave a lone "Z"; none makes the member
    // null instead.
    if (!time.isValid())
        return std::nullopt;
    // Qt keeps milliseconds only, so the microsecond digits never appear.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QLatin1Char('Z');
}

QString AppCenterLog::toJsonText() const
{
    OrderedObject o;
    o.text("type", type);
    o.text("timestamp", formatTimestamp(timestamp));
    o.text("appLaunchTimestamp", formatTimestamp(appLaunchTimestamp));
    o.text("id", id);
    o.text("processId", processId);
    o.text("processName", processName);
    o.text("userId", userId);
    o.boolean("fatal", fatal);
    o.raw("device", device.toJsonText());
    if (exception)
        o.raw("exception", exception->toJsonText());
    return o.finish();
}

QByteArray AppCenterLog::toRequestBody() const
{
    return QByteArrayLiteral("{\"logs\":[") + toJsonText().toUtf8() + QByteArrayLiteral("]}");
}

} // namespace zv
