#pragma once

#include <functional>

class QObject;

namespace zv {

/// Views that show the current book's name or cover follow its edits.
class CurrentBookListener final
{
public:
    CurrentBookListener() = delete;

    /// Runs `onChange` whenever "book.submit" carries the current book, for
    /// as long as `owner` lives (the owner removes its listeners when it goes);
    /// any other book or payload is ignored.
    static void listen(QObject* owner, std::function<void()> onChange);
};

} // namespace zv
