/*
 * Builds a report from an exception or an error text and passes it to the single handler.
 * reportException describes the exception and captures the stack, then reportError drops repeats,
 * remembers the report and starts the handler's coroutine without waiting. One process-wide object
 * holds the handler and the last report, so the repeat check spans all the paths that report
 * errors.
 */
#include "net/catcher/error_catcher.h"

#include "core/clock.h"
#include "core/configs.h"
#include "core/package_utils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLocale>
#include <QSysInfo>
#include <QStringList>
#include <QTimeZone>

#include <cstdlib>

#include <cxxabi.h>
#include <execinfo.h>
#include <typeinfo>

namespace zv {

namespace {

QString typeName(const std::type_info* type)
{
    if (!type)
        return QStringLiteral("unknown exception");
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below. On failure the pointer
    // is null, the mangled name is used and freeing null does nothing.
    char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && demangled ? demangled : type->name());
    std::free(demangled);
    return name;
}

} // namespace

ErrorCatcher& ErrorCatcher::instance()
{
    static ErrorCatcher catcher;
    return catcher;
}

void ErrorCatcher::setHandler(std::unique_ptr<ReportHandler> handler)
{
    m_handler = std::move(handler);
    resetDuplicates();
}

std::optional<CatcherReport> ErrorCatcher::reportException(std::exception_ptr error)
{
    // The stack is taken here, not at the throw: for a caught exception the frames between throw
    // and catch are already unwound.
    return reportError(describe(error), captureStack());
}

std::optional<CatcherReport> ErrorCatcher::reportError(const QString& error, const QString& stackTrace)
{
    if (!m_handler)
        return std::nullopt;
    CatcherReport report = buildReport(error, stackTrace);
    const qint64 now = Clock::instance().nowMs();
    // The window runs from the last report handed on, as a dropped repeat leaves the time alone:
    // with the same error at 0, 2000 and 3000 ms, only the second is dropped. Just the latest
    // report is compared, so errors A, B, A in quick succession all go out.
    if (m_last && m_last->sameErrorAs(report) && now - m_lastAtMs < kDuplicateWindowMs)
        return std::nullopt;
    m_last = report;
    m_lastAtMs = now;
    // The handler never throws to the catcher; a task that does is dropped
    // here so a failing report cannot start a loop of reports.
    [](ReportHandler* handler, CatcherReport r) -> QCoro::Task<void> {
        // Handler and report are parameters, not captures: the lambda object is gone after this
        // statement, while the coroutine frame may still be suspended.
        try {
            co_await handler->handle(std::move(r));
        } catch (...) {
            qWarning() << "ErrorCatcher: the report handler failed";
        }
    }(m_handler.get(), report);
    return report;
}

CatcherReport ErrorCatcher::buildReport(const QString& error, const QString& stackTrace)
{
    CatcherReport r;
    r.error = error;
    r.stackTrace = stackTrace;
    r.dateTime = Clock::instance().now();
    r.microseconds = 0;
    r.deviceParameters = {
        {QStringLiteral("os"), QSysInfo::prettyProductName()},
        {QStringLiteral("kernelType"), QSysInfo::kernelType()},
        {QStringLiteral("kernelVersion"), QSysInfo::kernelVersion()},
        {QStringLiteral("cpuArchitecture"), QSysInfo::currentCpuArchitecture()},
        {QStringLiteral("locale"), QLocale::system().name()},
        {QStringLiteral("timeZone"), QString::fromLatin1(QTimeZone::systemTimeZoneId())},
    };
    r.applicationParameters = {
        {QStringLiteral("appName"), QCoreApplication::applicationName()},
        {QStringLiteral("packageName"), PackageUtils::packageName()},
        {QStringLiteral("version"), PackageUtils::version()},
        {QStringLiteral("buildNumber"), PackageUtils::buildNumber()},
        {QStringLiteral("qtVersion"), QString::fromLatin1(qVersion())},
        {QStringLiteral("launchTime"), Configs::launchTime().toString(Qt::ISODate)},
    };
    return r;
}

QString ErrorCatcher::describe(std::exception_ptr error)
{
    // rethrow_exception must not be given null, so this case comes first.
    if (!error)
        return QStringLiteral("terminate called without an active exception");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // typeid on the reference yields the thrown class, so a std::runtime_error is named as
        // such and not as std::exception.
        return typeName(&typeid(e)) + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
    } catch (const QString& text) {
        return text;
    } catch (const char* text) {
        return QString::fromLocal8Bit(text);
    } catch (const std::string& text) {
        return QString::fromStdString(text);
    } catch (...) {
        return QStringLiteral("unknown exception of type ") + typeName(abi::__cxa_current_exception_type());
    }
}

QString ErrorCatcher::captureStack()
{
    void* frames[64];
    // backtrace lists the innermost frame first, so a stack deeper than 64 loses its outermost
    // frames.
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    QStringList lines;
    // Frame 0 is this function.
    for (int i = 1; i < count; ++i)
        lines << QStringLiteral("#%1 %2").arg(i - 1).arg(symbols ? QString::fromLocal8Bit(symbols[i])
                                                                 : QString::number(quintptr(frames[i]), 16));
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
}

void ErrorCatcher::resetDuplicates()
{
    m_last.reset();
    m_lastAtMs = 0;
}

} // namespace zv
