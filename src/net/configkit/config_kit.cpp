/*
 * Fetches the configuration document and puts it into effect. pull first tests the stored
 * interval, then lets _doHttpRequest walk the addresses with _doHttpRequestOnce, and finally
 * applies hosts, offer, notice and backup ring before it stamps the fetch time. Settings keys
 * carry the answering address, the ring, the interval and the stamp from one run to the next.
 * Addresses from the document or the store are tested by accept before use, whereas the built-in
 * one is taken as it is.
 */
#include "net/configkit/config_kit.h"

#include "core/deployment_config.h"
#include "core/kv.h"
#include "core/package_utils.h"
#include "core/server_host_config.h"
#include "core/shared_functions.h"
#include "net/http_client.h"
#include "net/server_address_policy.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <exception>

namespace zv {

namespace {

const QString kIntervalKey = QStringLiteral("configkit_request_interval");
const QString kStampKey = QStringLiteral("configkit_upgrade_time");
const QString kCurrentUrlKey = QStringLiteral("configkit_cur_url4");
const QString kAllUrlsKey = QStringLiteral("configkit_all_urls");

// The first address counts as an attempt, so at most two more follow it.
constexpr int kMaxAttempts = 3;
constexpr int kTimeoutSec = 8;

// The stored backup ring; none when it is missing or cannot be read.
std::optional<QStringList> loadBackupUrls()
{
    const QString text = KV::getSysString(kAllUrlsKey);
    if (text.isEmpty())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray())
        return std::nullopt;
    QStringList urls;
    // Entries that are not text are skipped; an array without any gives an empty ring, which the
    // caller treats like none.
    for (const QJsonValue& v : doc.array()) {
        if (v.isString())
            urls.append(v.toString());
    }
    return urls;
}

qint64 thisBuild()
{
    return PackageUtils::getPackageInfoCompat().buildNumber.toLongLong();
}

} // namespace

QString ConfigKit::defaultUrl()
{
    return DeploymentConfig::value(QStringLiteral("configkit_url"));
}

QString ConfigKit::userAgent()
{
    return QStringLiteral("Qt/%1;Zelvik/%2(%3);Platform/windows;")
        .arg(QString::fromLatin1(qVersion()), PackageUtils::version(), PackageUtils::buildNumber());
}

bool ConfigKit::isAcceptableHost(const QString& address)
{
    // Strict parsing makes a malformed address an invalid QUrl instead of silently repairing it.
    return ServerAddressPolicy::isAllowedRemoteHost(QUrl(address, QUrl::StrictMode));
}

bool ConfigKit::accept(const QString& address, const char* what)
{
    if (isAcceptableHost(address))
        return true;
    qWarning().noquote() << "ConfigKit: ignoring" << what << "outside the product's https hosts:"
                         << ServerAddressPolicy::forLog(address);
    return false;
}

QStringList ConfigKit::acceptedUrls(const QStringList& urls)
{
    QStringList out;
    for (const QString& url : urls) {
        if (accept(url, "backup address"))
            out.append(url);
    }
    return out;
}

void ConfigKit::applyHosts(const ConfigKitData& data)
{
    // Just the first entry of each host list is considered; if it is refused, the later ones are
    // not tried and the host in force stays.
    if (!data.apiHost.isEmpty() && accept(data.apiHost.first(), "apiHost"))
        ServerHostConfig::updateConfigHost(data.apiHost.first());
    if (!data.overseasHost.isEmpty() && accept(data.overseasHost.first(), "overseasHost"))
        ServerHostConfig::updateOverSeasConfigHost(data.overseasHost.first());
    if (data.resHost && !data.resHost->isEmpty() && accept(*data.resHost, "resHost"))
        ServerHostConfig::updateResHost(*data.resHost);
}

QCoro::Task<std::optional<ConfigKitData>> ConfigKit::pull()
{
    try {
        const qint64 interval = KV::getSysInt(kIntervalKey, -1);
        // With nothing stored the interval is -1, and a value of 0 or less skips the time check,
        // so the document is fetched. An unreadable interval also leads to a fetch.
        if (interval > 0 && !isExpired(kStampKey, interval, false)) {
            qDebug() << "ConfigKit: fetched less than" << interval << "ms ago";
            co_return std::nullopt;
        }
    } catch (const std::exception& e) {
        qDebug() << "ConfigKit: interval unreadable:" << e.what();
    }

    std::optional<ConfigKitData> data = co_await _doHttpRequest();
    if (!data)
        co_return std::nullopt;

    try {
        applyHosts(*data);
        const qint64 build = thisBuild();
        if (!data->canUpgrade(build))
            data->version.reset();
        if (data->hasNotice(build))
            data->notice->markShow();
        else
            data->notice.reset();
        // A document without an acceptable backup leaves the stored ring alone, so the earlier
        // fallback addresses are not wiped.
        if (const QStringList ring = acceptedUrls(data->upkitUrls); !ring.isEmpty())
            KV::saveSysString(kAllUrlsKey, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ring))
                                                                 .toJson(QJsonDocument::Compact)));
        KV::saveSysInt(kIntervalKey, data->upkitInterval);
        // Stamped last: when a step above throws, the old time stays and the failed document does
        // not start a new waiting period. Hosts already applied are not rolled back.
        recordExpire(kStampKey, false);
    } catch (const std::exception& e) {
        qDebug() << "ConfigKit: applying the document failed:" << e.what();
        co_return std::nullopt;
    }
    co_return data;
}

QCoro::Task<std::optional<ConfigKitData>> ConfigKit::_doHttpRequest()
{
    QString first;
    try {
        first = KV::containsKey(kCurrentUrlKey) ? KV::getSysString(kCurrentUrlKey) : defaultUrl();
    } catch (const std::exception& e) {
        qDebug() << "ConfigKit: stored address unreadable:" << e.what();
        first = defaultUrl();
    }
    // An address stored by an earlier build was not checked when it was taken.
    if (first != defaultUrl() && !accept(first, "stored address"))
        first = defaultUrl();
    QString current = first;
    std::optional<QStringList> backups;

    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        std::optional<ConfigKitData> result = co_await _doHttpRequestOnce(current);
        if (result) {
            if (current != first)
                KV::saveSysString(kCurrentUrlKey, current);
            co_return result;
        }
        if (!backups || backups->isEmpty()) {
            try {
                backups = loadBackupUrls();
                if (backups)
                    backups = acceptedUrls(*backups);
            } catch (const std::exception& e) {
                qDebug() << "ConfigKit: backup addresses unreadable:" << e.what();
                backups.reset();
            }
        }
        if (!backups || backups->isEmpty())
            co_return std::nullopt;
        const qsizetype at = backups->indexOf(current);
        // With the ring A, B, C and a failure at B, the next is C, then (2 + 1) % 3 = 0 gives A.
        // An address outside the ring, as the built-in one may be, continues at A.
        const QString next = at < 0 ? backups->first() : backups->at((at + 1) % backups->size());
        // A ring holding just the address that failed leads back to itself, so there is nothing
        // else to try.
        if (next == current)
            co_return std::nullopt;
        current = next;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<ConfigKitData>> ConfigKit::_doHttpRequestOnce(QString url)
{
    // An unset address counts as a failed attempt, which sends the caller on to the backups.
    if (url.isEmpty())
        co_return std::nullopt;
    HttpClient client(QString(), kTimeoutSec);
    HttpClient::Headers headers;
    headers.append({QByteArray("user-agent"), userAgent().toUtf8()});
    const HttpClient::Outcome out = co_await client.get(url, headers);
    if (out.failure) {
        qDebug().noquote() << "ConfigKit: fetch of" << url << "failed:" << out.failure->detail;
        co_return std::nullopt;
    }
    if (out.httpStatus != 200) {
        qDebug().noquote() << "ConfigKit: fetch of" << url << "answered" << out.httpStatus;
        co_return std::nullopt;
    }
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(out.body, &err);
    // Failed parsing leaves a null document, so this test covers broken JSON as well as a
    // top-level array.
    if (!doc.isObject()) {
        qDebug().noquote() << "ConfigKit: the document at" << url << "is not a JSON object";
        co_return std::nullopt;
    }
    ReadResult<ConfigKitData> read = ConfigKitData::fromJson(doc.object());
    if (!read.ok())
        qDebug().noquote() << "ConfigKit: the document at" << url << "cannot be read:" << read.error();
    // An unreadable document gives none, so the caller treats the address as failed and moves on
    // to the next.
    co_return std::move(read).optional();
}

} // namespace zv
