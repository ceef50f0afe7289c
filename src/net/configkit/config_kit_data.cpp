/*
 * Turns the remote configuration JSON into a ConfigKitData and answers whether its upgrade offer
 * or its notice applies to a given build. Members are read through a JsonReader that records
 * mismatches while reading goes on, and finish() makes the result at the end. The desktop section
 * gets a reader of its own, and its two parts are parsed by their own types, so failures have to
 * be handed up to the outer reader.
 */
#include "net/configkit/config_kit_data.h"

#include "model/json_read.h"

#include <QJsonArray>

namespace zv {

namespace {

// An array of texts or null (absent counts as null); any other kind, or an
// element that is not a text, fails the reader.
QStringList textList(JsonReader& r, const QString& key)
{
    const std::optional<QJsonArray> list = r.listOrNull(key);
    QStringList out;
    if (!list)
        return out;
    for (const QJsonValue& v : *list) {
        if (!v.isString()) {
            r.fail(key, QStringLiteral("an element is %1, not a text").arg(json::kindName(v)));
            // The texts gathered so far are dropped, so no half-read list is returned beside the
            // failure.
            return {};
        }
        out.append(v.toString());
    }
    return out;
}

} // namespace

ReadResult<ConfigKitData> ConfigKitData::fromJson(const QJsonObject& json)
{
    if (json.isEmpty())
        return ReadResult<ConfigKitData>::none();
    JsonReader r(json, "ConfigKitData");
    ConfigKitData d;
    d.upkitInterval = r.integerOr(QStringLiteral("upkitInterval"), -1);
    d.apiHost = textList(r, QStringLiteral("apiHost"));
    d.overseasHost = textList(r, QStringLiteral("overseasHost"));
    d.resHost = r.textOrNull(QStringLiteral("resHost"));
    d.upkitUrls = textList(r, QStringLiteral("upkitUrls"));
    if (const std::optional<QJsonObject> windows = r.objectOrNull(QStringLiteral("windows"))) {
        JsonReader w(*windows, "windows");
        if (const auto notice = w.objectOrNull(QStringLiteral("notice"))) {
            auto read = ConfigKitNotice::fromJson(*notice);
            // The failure has to be taken first, because the next line moves the contents out of
            // read.
            r.failWith(QStringLiteral("windows.notice"), read);
            d.notice = std::move(read).optional();
        }
        if (const auto version = w.objectOrNull(QStringLiteral("version"))) {
            auto read = UpgradeVersionInfo::fromJson(*version);
            r.failWith(QStringLiteral("windows.version"), read);
            d.version = std::move(read).optional();
        }
        // A "notice" or "version" that is not an object is recorded in w alone; without this
        // hand-over the document would pass with that part silently empty.
        if (!w.ok())
            r.fail(QStringLiteral("windows"), w.error());
    }
    return r.finish(std::move(d));
}

bool ConfigKitData::canUpgrade(qint64 buildNumber) const
{
    // With versionCode 120, build 119 gets the offer if its range allows it and build 120 does
    // not. The default of -1 offers nothing to builds from 0 up.
    return version && buildNumber < version->versionCode && version->inRange(buildNumber);
}

bool ConfigKitData::hasNotice(qint64 buildNumber) const
{
    return notice && notice->isEnable(buildNumber);
}

} // namespace zv
