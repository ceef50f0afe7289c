/*
 * Turns a caught error into a plain text and posts it to the server. handle checks the crash
 * switch and the ignored prefixes, builds the text, blanks the login token and starts the upload
 * without waiting for it. The reply to that post sets the same switch, so the server can stop
 * later reports through its answer to an earlier one. A file-wide counter tracks the posts still
 * running, and failures end in the debug log rather than in the caller.
 */
#include "net/catcher/crash_kit_handler.h"

#include "core/api_configs.h"
#include "core/package_utils.h"
#include "net/catcher/app_error_white_list.h"
#include "net/client_api.h"
#include "net/net_hooks.h"

#include <QDebug>
#include <QJsonValue>

namespace zv {

namespace {

// Raised before the first suspension in uploadLog, so a post already counts when uploadCrash
// returns.
int g_pending = 0;
const QString kCrLf = QStringLiteral("\r\n");

// No data object, a missing key or null gives 1, which keeps reporting on. The number 1 and the
// text "1" also give 1, while true, 1.5 or "yes" give 0.
int readEnable(const APIResult& result)
{
    if (!result.json)
        return 1;
    const QJsonValue v = result.json->value(QStringLiteral("enable"));
    if (v.isDouble())
        return v.toInt(0);
    if (v.isString()) {
        bool ok = false;
        const int n = v.toString().toInt(&ok);
        return ok ? n : 0;
    }
    return v.isUndefined() || v.isNull() ? 1 : 0;
}

QString valueText(const QVariant& v)
{
    return v.toString();
}

} // namespace

QCoro::Task<bool> CrashKitHandler::handle(CatcherReport report)
{
    try {
        if (!ApiConfigs::isCrashKitEnabled())
            co_return true;
        if (AppErrorWhiteList::shouldIgnore(report.error)) {
            qDebug().noquote() << "AppCenterCrashHandler ignore error:" << report.error;
            co_return true;
        }
        QString text = buildReportText(report);
        // An error text could quote a request; the token never leaves the device.
        const std::optional<QString> token = NetHooks::userToken ? NetHooks::userToken() : std::nullopt;
        // The finished text is searched, so parameters and stack are covered too. An empty token
        // must be skipped, since replacing an empty text would insert the placeholder between all
        // characters.
        if (token && !token->isEmpty())
            text.replace(*token, QStringLiteral("<token>"));
        qDebug().noquote() << text;
        uploadCrash(text);
    } catch (...) {
        qWarning() << "CrashKitHandler: the report could not be built";
    }
    co_return true;
}

QString CrashKitHandler::buildReportText(const CatcherReport& report)
{
    QString out;
    auto line = [&out](const QString& text) { out += text + kCrLf; };
    const QString eq30(30, QLatin1Char('='));
    line(eq30 + QStringLiteral(" CATCHER LOG ") + eq30);
    line(QStringLiteral(" Crash occured on ") + formatTime(report.dateTime, report.microseconds));
    line(QStringLiteral("------- DEVICE INFO -------"));
    for (const auto& [name, value] : report.deviceParameters)
        line(QStringLiteral(" ") + name + QStringLiteral(": ") + valueText(value));
    line(QString());
    line(QStringLiteral("------- APP INFO -------"));
    for (const auto& [name, value] : getApplicationParameters(report))
        line(QStringLiteral(" ") + name + QStringLiteral(": ") + valueText(value));
    line(QString());
    line(QStringLiteral("---------- ERROR ----------"));
    line(report.error);
    line(QStringLiteral("------- STACK TRACE -------"));
    // The stack arrives with bare line feeds; splitting it lets each frame end in CR LF like the
    // lines around it.
    for (const QString& piece : report.stackTrace.split(QLatin1Char('\n')))
        line(piece);
    line(QString());
    line(QString(70, QLatin1Char('=')));
    return out;
}

QList<QPair<QString, QVariant>> CrashKitHandler::getApplicationParameters(const CatcherReport& report)
{
    QList<QPair<QString, QVariant>> params = report.applicationParameters;
    // Overwrites an existing entry in its place, so the catcher's order holds, and appends a name
    // that is new.
    auto set = [&params](const QString& name, const QVariant& value) {
        for (auto& p : params) {
            if (p.first == name) {
                p.second = value;
                return;
            }
        }
        params.append({name, value});
    };
    set(QStringLiteral("version"), PackageUtils::version());
    set(QStringLiteral("buildNumber"), PackageUtils::buildNumber().toInt());
    return params;
}

QString CrashKitHandler::formatTime(const QDateTime& time, int microseconds)
{
    QString text = time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // The value is padded to three digits: 123 ms with 7 microseconds ends in ".123007".
    if (microseconds > 0)
        text += QStringLiteral("%1").arg(microseconds % 1000, 3, 10, QLatin1Char('0'));
    return text;
}

void CrashKitHandler::uploadCrash(const QString& text)
{
    uploadLog(QString::fromLatin1(kLogId), text);
}

QCoro::Task<void> CrashKitHandler::uploadLog(QString logId, QString text)
{
    ++g_pending;
    try {
        const APIResult result = co_await ClientAPI::uploadLog(logId, text);
        if (result.ec == 200)
            ApiConfigs::updateCrashKit(readEnable(result) == 1);
        else
            qDebug() << "CrashKitHandler: log post answered" << result.ec.value_or(0);
    } catch (const std::exception& e) {
        qDebug() << "CrashKitHandler: log post failed:" << e.what();
    } catch (...) {
        qDebug() << "CrashKitHandler: log post failed";
    }
    --g_pending;
}

int CrashKitHandler::pendingUploads()
{
    return g_pending;
}

} // namespace zv
