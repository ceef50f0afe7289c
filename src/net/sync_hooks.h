#pragma once

#include <QCoroTask>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace zv {

/// What the account and current-book services ask of the bill
/// synchroniser. The synchroniser fills them when it is set up; until then
/// they do nothing.
class SyncHooks final
{
public:
    /// Stops a running pull and push; the synchroniser reports that it is
    /// not running.
    static std::function<void()> interrupt;
    /// Forgets the book's last-pull time (the book was deleted or left).
    static std::function<void(qint64 bookId)> deleteBook;
    /// Hands a failure of the bill push (reading the waiting bills) to the
    /// crash collector, without waiting; until filled it goes to the debug log.
    static std::function<void(const QString& text)> reportPushFailure;

    /// Brings the kept totals of the months that the synchronisation's bills
    /// changed up to date before the end is announced, so the pages that
    /// reload then read kept totals; until filled (and in tests) nothing.
    static std::function<QCoro::Task<void>()> keepTotals;

    /// Restores the built-in defaults (used by tests).
    static void reset();
};

} // namespace zv
