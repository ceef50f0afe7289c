#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace zv {

/// Seams through which the request layer reaches the account service, which
/// is built on top of it. Start-up fills them; until then nobody holds a
/// token and signing out does nothing. (The signed-in user's id comes from
/// `CoreHooks::userId`.)
class NetHooks final
{
public:
    /// The login token of the signed-in user; none when there is none (an
    /// empty token is still a token and goes out empty).
    static std::function<std::optional<QString>()> userToken;
    /// Signs the user out; the request layer calls it when the server says
    /// the login is no longer valid (nested code 40005).
    static std::function<void()> signOut;

    /// Restores the built-in defaults (used by tests).
    static void reset();
};

} // namespace zv
