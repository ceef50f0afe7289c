#pragma once

#include <QString>
#include <functional>
#include <optional>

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
    /// Name of the signed-in user, empty when nobody is signed in or the
    /// user has no name.
    static std::function<QString()> userName;
    /// Id of the current book, -1 for the local default book.
    static std::function<qint64()> currentBookId;
    /// Forgets the cached sign of the base currency.
    static std::function<void()> resetBaseCurrency;
    /// Sign of the base currency when the user's multi-currency switch is on,
    /// else the empty text.
    static std::function<QString()> commonCurrencySign;
    /// Drops the shared HTTP client so the next request builds a new one.
    static std::function<void()> dropHttpClient;
    /// Registration time (epoch seconds) of the signed-in user; nothing when
    /// nobody is signed in or the record carries no time.
    static std::function<std::optional<qint64>()> userRegisterTime;
    /// Records a switch of the server region in the user log (old and new
    /// region mark, the empty text for the mainland). Called after the new
    /// mark is stored.
    static std::function<void(const QString& oldMark, const QString& newMark)> locationSwitched;

    /// Restores every hook to its built-in default (used by tests).
    static void reset();
};

} // namespace zv
