#pragma once

#include <QString>
#include <functional>

namespace zv {

/// Seams through which the core layer reaches services that live in upper
/// layers (the signed-in account, the current book, the HTTP client).
/// Start-up fills them; until then they answer "nobody signed in" and the
/// local default book, and the actions do nothing.
class CoreHooks final
{
public:
    /// Id of the signed-in user, empty when nobody is signed in.
    static std::function<QString()> userId;
    /// Id of the current book, -1 for the local default book.
    static std::function<qint64()> currentBookId;
    /// Forgets the cached sign of the base currency.
    static std::function<void()> resetBaseCurrency;
    /// Sign of the base currency when the user's multi-currency switch is on,
    /// else the empty text.
    static std::function<QString()> commonCurrencySign;
    /// Drops the shared HTTP client so the next request builds a new one.
    static std::function<void()> dropHttpClient;

    /// Restores every hook to its built-in default (used by tests).
    static void reset();
};

} // namespace zv
