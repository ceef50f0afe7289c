#pragma once

#include "model/user.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace zv {

/// Who is signed in: the signed-in user and the login token the server
/// issued at sign-in. One process-wide instance.
///
/// Stored device-wide and only encrypted: the user's JSON under
/// "u_account_datav2", the token under "u_actok2_<id>". Older plain forms
/// ("u_account_data", "u_actok_<id>") are moved once by `init`.
///
/// Sign-in: `onPreLogin` (in memory only), the sign-in page loads the user's
/// data, then `afterLogin` (stores, chooses the current book, announces
/// "account.change" true); a failed load calls `cancelLogin`.
/// Sign-out: `onLogout`. Everything runs on the UI thread.
class AccountManager final
{
public:
    static AccountManager& instance();

    /// Fills the lower layers' hooks (user id, registration time, token,
    /// sign-out on an expired login, current book, currency signs) with this
    /// service, the current book and the currency signs. Start-up calls it
    /// once, before `init`.
    static void installHooks();

    const std::optional<User>& user() const { return m_user; }
    const std::optional<QString>& token() const { return m_token; }
    bool isLogin() const { return m_user.has_value(); }
    /// The signed-in user's id, empty when nobody is signed in.
    QString userId() const { return m_user ? m_user->id : QString(); }

    /// Reads the stored user and token (moving older plain forms). A stored
    /// form that cannot be read leaves nobody signed in (user) or no token
    /// (token); the error goes to the debug log only.
    std::optional<User> init();

    /// Holds the received user and token in memory; true only when both are
    /// present. On false the signed-out state is restored (no event).
    bool onPreLogin(const std::optional<User>& user, const std::optional<QString>& token);
    /// Restores the signed-out state after a sign-in that failed between
    /// `onPreLogin` and `afterLogin`; nothing is stored and no event is sent.
    void cancelLogin();
    /// Stores the user and the token, chooses the current book and sends
    /// "account.change" true. False when nobody is held or the user could not
    /// be stored; the signed-out state is then restored and nothing announced.
    bool afterLogin();
    /// Signs out: turns the user's app lock off, drops the cached user
    /// switches and the common currency sign, removes the token, interrupts
    /// the synchroniser, clears the user, makes the local default book
    /// current, removes the stored user and sends "account.change" false.
    /// Local tables and other per-user settings stay. Always true.
    bool onLogout();
    /// Replaces the user record (profile changes) and stores it; sends
    /// "account.refresh" when notify is true. False for no user.
    bool updateInfo(const std::optional<User>& user, bool notify = true);
    /// True when signed in; otherwise shows toastMsg (default: "please log
    /// in first") and answers false.
    bool checkLogin(const std::optional<QString>& toastMsg = std::nullopt) const;

    void notifyLogin() const;

    /// Forgets the user and token in memory only (tests, start-up).
    void resetForTest();

    // Stored forms.
    static QString tokenKey(const QString& userId);
    static QString oldTokenKey(const QString& userId);

private:
    AccountManager() = default;
    Q_DISABLE_COPY_MOVE(AccountManager)

    void notifyRefresh() const;
    /// Throws on a stored text that does not decrypt or is not a JSON object.
    std::optional<User> readUser() const;
    std::optional<QString> readToken() const;
    bool saveUserInfo(const std::optional<User>& user) const;
    bool saveToken(const std::optional<QString>& token) const;

    std::optional<User> m_user;
    std::optional<QString> m_token;
};

} // namespace zv
