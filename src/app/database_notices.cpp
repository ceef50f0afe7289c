/*
 * Turns the states reported by DBProvider into messages and, for a held database, into polling. A
 * Busy notice starts a timer that keeps trying the database; the Free notice that follows a
 * successful try ends the timer and has the bill lists read again. The timer pointer is the only
 * state, and a null one means that no polling runs.
 */
#include "app/database_notices.h"

#include "app/app_notices.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "i18n/s.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace zv {

namespace {

// The timer belongs to the application object; QPointer turns null by itself if the application
// deletes it first.
QPointer<QTimer> g_databaseProbe;

void stopDatabaseProbe()
{
    if (!g_databaseProbe)
        return;
    // Often called from the timer's own timeout: it goes from the event loop.
    g_databaseProbe->stop();
    g_databaseProbe->deleteLater();
    // Cleared at once, so a new Busy notice can start another timer before the old one is deleted.
    g_databaseProbe = nullptr;
}

void startDatabaseProbe()
{
    // A repeated Busy notice keeps the running timer.
    if (g_databaseProbe || !QCoreApplication::instance())
        return;
    g_databaseProbe = new QTimer(QCoreApplication::instance());
    g_databaseProbe->setInterval(DatabaseNotices::kProbeMs);
    // A probe that finds the database free ends the busy state, which stops the timer.
    QObject::connect(g_databaseProbe, &QTimer::timeout, g_databaseProbe, [] { DBProvider::db().probeFree(); });
    g_databaseProbe->start();
}

void onDatabaseNotice(DBProvider::Notice notice)
{
    switch (notice) {
    case DBProvider::Notice::Busy:
        AppNotices::post(DatabaseNotices::databaseText(notice));
        startDatabaseProbe();
        break;
    case DBProvider::Notice::Free:
        stopDatabaseProbe();
        // What showed empty while the database was held is read again.
        EventBus::eventBus().sendEvent(QStringLiteral("bill.main_refresh_local"));
        break;
    case DBProvider::Notice::ReadOnly:
    case DBProvider::Notice::FolderReadOnly:
        AppNotices::post(DatabaseNotices::databaseText(notice));
        break;
    }
}

} // namespace

void DatabaseNotices::install()
{
    // The settings were opened before this call, so a replaced key is asked for here.
    if (const QString aside = KV::keySetAsidePath(); !aside.isEmpty())
        AppNotices::post(keyReplacedText(aside));
    DBProvider::setNoticeHandler(onDatabaseNotice);
}

void DatabaseNotices::uninstall()
{
    // The handler goes first, so no late Busy notice can start the timer again.
    DBProvider::setNoticeHandler({});
    stopDatabaseProbe();
}

QString DatabaseNotices::keyReplacedText(const QString& keptAs)
{
    return S::storage_key_replaced() + QStringLiteral("\n\n") + S::startup_settings_kept_as() + QLatin1Char('\n') +
           keptAs;
}

QString DatabaseNotices::databaseText(DBProvider::Notice notice)
{
    switch (notice) {
    case DBProvider::Notice::Busy:
        return S::storage_database_busy();
    case DBProvider::Notice::ReadOnly:
        return S::storage_database_read_only();
    case DBProvider::Notice::FolderReadOnly:
        // For a database at /data/app/x.db the text ends with /data/app.
        return S::storage_data_folder_read_only() + QLatin1Char('\n') +
               QFileInfo(DBProvider::db().path()).absolutePath();
    case DBProvider::Notice::Free:
        break;
    }
    return QString();
}

QTimer* DatabaseNotices::probeTimer()
{
    return g_databaseProbe.data();
}

} // namespace zv
