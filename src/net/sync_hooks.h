#pragma once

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

    /// Restores the built-in defaults (used by tests).
    static void reset();
};

} // namespace zv
