#pragma once

namespace zv {

/// Tells whether a signed-in user lacks a login token (an account from
/// before tokens were issued), in which case the home page asks the user to
/// sign in again. Stateless: make one where the check is needed.
class LoginTokenRefresher final
{
public:
    /// True when a non-empty token is held.
    bool hasToken() const;
    /// True when a user is signed in without a token.
    bool needRefresh() const;
};

} // namespace zv
