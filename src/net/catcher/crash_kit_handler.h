#pragma once

#include "net/api_result.h"
#include "net/catcher/catcher_report.h"

namespace zv {

/// Formats a caught error as the plain-text report and posts it to the
/// server's log action as "AppErrorLog", silently, while the crash switch
/// ("crashkit_enable") is on. The reply of every log post sets the switch.
/// Reports never carry the login token: it is blanked out of the text.
class CrashKitHandler final : public ReportHandler
{
public:
    static constexpr const char* kLogId = "AppErrorLog";

    /// Formats and sends the report when reporting is on; always true.
    QCoro::Task<bool> handle(CatcherReport report) override;
    int pendingWork() const override { return pendingUploads(); }

    /// The report text: header, time, device and application blocks, error,
    /// stack and closing line, every line ended with CR LF.
    static QString buildReportText(const CatcherReport& report);
    /// The report's application parameters with this build's "version" and
    /// "buildNumber" set over them.
    static QList<QPair<QString, QVariant>> getApplicationParameters(const CatcherReport& report);
    /// "yyyy-MM-dd HH:mm:ss.zzz", then the microseconds when they are not 0.
    static QString formatTime(const QDateTime& time, int microseconds);

    /// Posts the text as "AppErrorLog" without waiting.
    static void uploadCrash(const QString& text);
    /// Posts the text under the log id; a reply with code 200 sets the crash
    /// switch from its data's "enable" (1 on, anything else off, missing
    /// means 1). Errors are logged and swallowed.
    static QCoro::Task<void> uploadLog(QString logId, QString text);
    /// Log posts still under way.
    static int pendingUploads();
};

} // namespace zv
