/*
 * Reads the upgrade offer and turns its change log into display lines. Missing keys mean no offer,
 * while members of a wrong kind go through the reader and become a failure. The change log is read
 * past the reader, straight from the JSON, which is why its contents cannot fail the offer.
 */
#include "net/configkit/upgrade_version_info.h"

#include "model/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zv {

namespace {

QString lineText(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // Whole numbers are printed as integers, because QString::number() on a double keeps six
        // significant digits: 1234567 would become "1.23457e+06".
        if (const auto n = json::exactInteger(v))
            return QString::number(*n);
        return QString::number(v.toDouble());
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    // A null element lands here, so it still makes a line and the line count matches the list.
    default:
        return QStringLiteral("null");
    }
}

} // namespace

ReadResult<UpgradeVersionInfo> UpgradeVersionInfo::fromJson(const QJsonObject& json)
{
    for (const char* key : {"versionName", "versionCode", "changeLogs", "downloadUrl"}) {
        if (!json.contains(QLatin1String(key)))
            return ReadResult<UpgradeVersionInfo>::none();
    }
    JsonReader r(json, "UpgradeVersionInfo");
    UpgradeVersionInfo info;
    info.title = r.textOrNull(QStringLiteral("title"));
    // A null name becomes an empty text, so an offer can arrive without a name to show.
    info.versionName = r.textOrNull(QStringLiteral("versionName")).value_or(QString());
    info.versionCode = r.integerOr(QStringLiteral("versionCode"), -1);
    // Anything but a list carries no lines; it does not spoil the offer.
    const QJsonValue logs = json.value(QStringLiteral("changeLogs"));
    if (logs.isArray()) {
        for (const QJsonValue& line : logs.toArray())
            info.changeLogs.append(lineText(line));
    }
    info.downloadUrl = r.textOrNull(QStringLiteral("downloadUrl"));
    info.readRange(r);
    return r.finish(std::move(info));
}

} // namespace zv
