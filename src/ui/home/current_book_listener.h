#pragma once

#include <functional>

class QObject;

namespace zv {

/// Views that show the current book's name or cover follow its edits and
/// every switch to another book.
class CurrentBookListener final
{
public:
    CurrentBookListener() = delete;

    /// Runs `onChange` on every "book.switch" and whenever "book.submit"
    /// carries the current book, for as long as `owner` lives (the owner
    /// removes its listeners when it goes); "book.submit" of any other book
    /// or payload is ignored.
    static void listen(QObject* owner, std::function<void()> onChange);
};

} // namespace zv
