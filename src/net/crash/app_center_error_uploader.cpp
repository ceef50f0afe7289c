/*
 * Builds an error record from the state of the app, window and system, and sends it under a
 * lasting installation id. onReport() takes a fresh record from newLog(), adds the exception part
 * and awaits _doUpload(), which fetches the id and hands both to the HTTP layer. The id is looked
 * for in memory, then in storage, and is generated only when both have none.
 */
#include "net/crash/app_center_error_uploader.h"

#include "core/clock.h"
#include "core/configs.h"
#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/package_utils.h"
#include "net/crash/app_center_configs.h"
#include "net/crash/app_center_upload_http.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QLocale>
#include <QTimeZone>
#include <QUuid>
#include <QWindow>

#include <exception>

namespace zv {

namespace {

const QString kInstallIdKey = QStringLiteral("appcenter_install_id");
// Empty means not loaded yet in this run.
QString g_installId;

// The main window is the largest visible top-level window.
QString mainWindowPixelSize()
{
    const QWindow* main = nullptr;
    // Starting below zero lets a visible window of zero area still be chosen over none.
    qint64 best = -1;
    for (const QWindow* w : QGuiApplication::topLevelWindows()) {
        const qint64 area = qint64(w->width()) * w->height();
        if (w->isVisible() && area > best) {
            best = area;
            main = w;
        }
    }
    if (!main)
        return QStringLiteral("0x0");
    // Qt gives window sizes in device-independent pixels, so they are scaled: 1280x720 at ratio
    // 1.5 gives "1920x1080". int() cuts off fractions.
    const double ratio = main->devicePixelRatio();
    return QStringLiteral("%1x%2").arg(int(main->width() * ratio)).arg(int(main->height() * ratio));
}

} // namespace

AppCenterLog AppCenterErrorUploader::newLog()
{
    const PackageInfo info = PackageUtils::getPackageInfoCompat();
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString identifier = info.packageName.isEmpty() ? pid : info.packageName;
    // One reading of the clock serves both the timestamp and the zone offset, so the two belong to
    // the same moment.
    const QDateTime now = Clock::instance().now();

    AppCenterLog log;
    log.timestamp = now;
    log.appLaunchTimestamp = Configs::launchTime();
    log.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    log.processId = pid;
    log.processName = identifier;
    // The hook may be unset, in which case the record carries an empty user id.
    log.userId = CoreHooks::userId ? CoreHooks::userId() : QString();
    log.fatal = true;

    AppCenterLogDevice& d = log.device;
    d.appVersion = info.version;
    d.appBuild = info.buildNumber;
    d.appNamespace = identifier;
    d.locale = QLocale::system().name();
    // offsetFromUtc() counts seconds: 28800 / 60 gives "480", and a zone west of UTC gives a
    // negative number.
    d.timeZoneOffset = QString::number(now.offsetFromUtc() / 60);
    d.timeZone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    d.screenSize = mainWindowPixelSize();
    return log;
}

QString AppCenterErrorUploader::_getInstallID()
{
    if (!g_installId.isEmpty())
        return g_installId;
    QString id;
    try {
        id = KV::getSysString(kInstallIdKey);
    } catch (const std::exception& e) {
        // A value of another kind is no id; a new one replaces it.
        qDebug() << e.what();
    }
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        KV::saveSysString(kInstallIdKey, id);
    }
    // Kept only after the save: if saving throws, the memory copy stays empty and the next call
    // starts over.
    g_installId = id;
    return g_installId;
}

QCoro::Task<bool> AppCenterErrorUploader::_doUpload(AppCenterLog log)
{
    // The try block spans the co_await, so an exception from the id look-up or from the awaited
    // post ends as false instead of reaching the caller.
    try {
        const QString installId = _getInstallID();
        qDebug().noquote() << "===== installID " + installId;
        co_return co_await AppCenterUploadHttp::post(std::move(log), installId);
    } catch (const std::exception& e) {
        qDebug() << "AppCenter upload error:" << e.what();
        co_return false;
    }
}

// The text is taken by value because the coroutine may be suspended during the upload, when a
// reference to the caller's text could dangle.
QCoro::Task<void> AppCenterErrorUploader::onReport(QString exceptionType)
{
    AppCenterLog log = newLog();
    qDebug().noquote() << "=====AppCenter ExceptionType= " + exceptionType;
    log.exception = AppCenterLogException{exceptionType};
    const bool ok = co_await _doUpload(std::move(log));
    qDebug().noquote() << (ok ? "AppCenter======== log uploaded" : "AppCenter======== log upload failed");
}

void AppCenterErrorUploader::reset()
{
    g_installId.clear();
    AppCenterUploadHttp::resetClient();
    AppCenterConfigs::reset();
}

} // namespace zv
