/*
 * Sends a crash record to the deployment's ingestion address and judges the reply. post() checks
 * the settings, takes the shared client, awaits the request and lets parseResponse() decide about
 * any reply that arrived. The client is built once and keeps its address, so a changed address
 * takes effect only after resetClient().
 */
#include "net/crash/app_center_upload_http.h"

#include "net/crash/app_center_configs.h"
#include "net/crash/app_center_log.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace zv {

namespace {

constexpr int kTimeoutSec = 15;
const QString kLogsPath = QStringLiteral("/logs?Api-Version=1.0.0");

std::unique_ptr<HttpClient> g_client;

HttpClient& sharedClient()
{
    if (!g_client) {
        QString base = AppCenterConfigs::ingestionUrl();
        // The path begins with a slash, so trailing ones are cut from the base: "host//" becomes
        // "host" and the join gives "host/logs".
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        // Stopped with the application, not by the static destructors (see
        // the request layer's shared client).
        static const bool dropAtExit = (qAddPostRoutine([] { g_client.reset(); }), true);
        // The static's initialiser runs once, so the exit routine is registered a single time even
        // if resetClient() leads to further clients; it drops whichever one is held then. The
        // variable exists only for that side effect.
        Q_UNUSED(dropAtExit);
        g_client = std::make_unique<HttpClient>(base, kTimeoutSec);
    }
    return *g_client;
}

} // namespace

QCoro::Task<bool> AppCenterUploadHttp::post(AppCenterLog log, QString installId)
{
    const QString secret = AppCenterConfigs::getApiToken();
    // Checked before sharedClient(), so that no client is built and kept with an empty address.
    if (secret.isEmpty() || AppCenterConfigs::ingestionUrl().isEmpty()) {
        qDebug() << "AppCenter: no ingestion address or app secret in this deployment";
        co_return false;
    }
    HttpClient& client = sharedClient();
    HttpClient::Headers headers;
    headers.append({QByteArray("app-secret"), secret.toUtf8()});
    headers.append({QByteArray("install-id"), installId.toUtf8()});
    headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
    qDebug() << "======= AppCenterLog JSON ========";
    qDebug().noquote() << log.toJsonText();
    // log and installId are by-value parameters and live in the coroutine's frame, so they outlast
    // the wait.
    const HttpClient::Outcome reply = co_await client.post(kLogsPath, headers, log.toRequestBody());
    qDebug().noquote() << "post-result:url=" + client.baseUrl() + kLogsPath;
    if (reply.failure) {
        qDebug().noquote() << "AppCenter upload failed:" << reply.failure->detail;
        co_return false;
    }
    co_return parseResponse(reply);
}

bool AppCenterUploadHttp::parseResponse(const HttpClient::Outcome& reply)
{
    qDebug().noquote() << "AppCenter upload Response:" << reply.httpStatus << QString::fromUtf8(reply.body);
    // post() has already sorted out failures, but this method can also be called by itself, so it
    // tests them again.
    if (reply.failure || reply.httpStatus != 200)
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
    // A body that is not JSON gives a null document, and a missing "status" gives an undefined
    // value; both end as false.
    return doc.isObject() && doc.object().value(QStringLiteral("status")) == QStringLiteral("Success");
}

void AppCenterUploadHttp::resetClient()
{
    g_client.reset();
}

} // namespace zv
