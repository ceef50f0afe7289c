#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace zv {

/// One caught error as the catcher hands it to its handlers.
struct CatcherReport
{
    /// The error's text form.
    QString error;
    QString stackTrace;
    /// Local date and time of the catch.
    QDateTime dateTime;
    /// Microseconds below the millisecond of dateTime (0 to 999).
    int microseconds = 0;
    /// Names and values describing the device, in the catcher's order.
    QList<QPair<QString, QVariant>> deviceParameters;
    /// Names and values describing the application, in the catcher's order.
    QList<QPair<QString, QVariant>> applicationParameters;

    /// The same error at the same place: what the duplicate drop compares.
    bool sameErrorAs(const CatcherReport& other) const
    {
        return error == other.error && stackTrace == other.stackTrace;
    }
};

/// A receiver of caught errors. handle completes with true when the report
/// was dealt with.
class ReportHandler
{
public:
    virtual ~ReportHandler() = default;
    virtual QCoro::Task<bool> handle(CatcherReport report) = 0;
    /// Posts still under way (the terminate path waits for them).
    virtual int pendingWork() const { return 0; }
};

} // namespace zv
