#pragma once

#include "net/crash/app_center_log.h"

#include <QCoroTask>
#include <QString>

namespace zv {

/// Reports error events to the crash-collection service as one "managedError"
/// record each, best effort: the outcome goes to the debug log only. The
/// bill push reports its failures here ("PushUnSyncBill:" + the error text).
class AppCenterErrorUploader final
{
public:
    AppCenterErrorUploader() = delete;

    /// Builds a record with the type text as its exception part and uploads it.
    static QCoro::Task<void> onReport(QString exceptionType);
    /// A new record of this run and device, without exception part.
    static AppCenterLog newLog();
    /// Uploads the record with this installation's id; false on any failure.
    static QCoro::Task<bool> _doUpload(AppCenterLog log);
    /// The installation's id (device-wide "appcenter_install_id"), made and
    /// stored on first need, then kept for the run.
    static QString _getInstallID();

    /// Forgets the kept install id and the shared client (tests).
    static void reset();
};

} // namespace zv
