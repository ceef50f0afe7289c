#pragma once

#include "net/catcher/catcher_report.h"

#include <exception>
#include <memory>
#include <optional>

namespace zv {

/// Turns every uncaught error into a report for its handler, silently.
/// C++ has no error zone, so three paths feed it: the application's event
/// dispatch (QApplication::notify), coroutine tasks started with startTask,
/// and the terminate handler; all build the report here. The same report
/// (same error text and stack) within 3000 ms of the last is dropped.
class ErrorCatcher final
{
public:
    static constexpr qint64 kDuplicateWindowMs = 3000;
    static constexpr int kHandlerTimeoutMs = 5000;

    static ErrorCatcher& instance();

    /// Sets the one handler; null turns reporting off (tests).
    void setHandler(std::unique_ptr<ReportHandler> handler);
    ReportHandler* handler() const { return m_handler.get(); }

    /// Reports an exception caught by one of the paths. Answers the report
    /// that went to the handler, or none when it was dropped as a duplicate
    /// or there is no handler.
    std::optional<CatcherReport> reportException(std::exception_ptr error);
    /// Reports an error given as text with its stack.
    std::optional<CatcherReport> reportError(const QString& error, const QString& stackTrace);

    /// The report as the catcher builds it (time, device and application
    /// parameters), without handing it on.
    static CatcherReport buildReport(const QString& error, const QString& stackTrace);
    /// The text form of an exception: the type and what() of a std::exception,
    /// the text of a thrown string, else a generic text.
    static QString describe(std::exception_ptr error);
    /// The stack of the calling thread, one frame a line.
    static QString captureStack();

    /// Forgets the last report (tests).
    void resetDuplicates();

private:
    ErrorCatcher() = default;

    std::unique_ptr<ReportHandler> m_handler;
    std::optional<CatcherReport> m_last;
    qint64 m_lastAtMs = 0;
};

} // namespace zv
