#pragma once

#include <QString>
#include <optional>

namespace zv {

/// The checks and records the sign-in, registration and password forms
/// share. A password is at most 20 characters and at least 6 after
/// trimming; it leaves the device only as the digest of its trimmed form.
class AccountFormRules final
{
public:
    static constexpr int kPasswordMinLength = 6;
    static constexpr int kPasswordMaxLength = 20;
    /// Sign-in kinds of "login_platform".
    static constexpr int kPlatformPhone = 2;
    static constexpr int kPlatformEmail = 6;

    AccountFormRules() = delete;

    /// The refusal of an account text (empty or only blanks), none when it passes.
    static std::optional<QString> checkAccount(const QString& account);
    /// The refusal of a password: fewer than 6 characters after trimming,
    /// more than 20 UTF-16 code units; none when it passes.
    static std::optional<QString> checkPassword(const QString& password);
    /// 6 (e-mail) when the account text holds "@", else 2 (phone).
    static int platformOf(const QString& account);
    /// Stores the device-wide "login_account" (the trimmed account text) and
    /// "login_platform" after a sign-in or a registration.
    static void recordAccount(const QString& account);
    /// The account text of the last sign-in or registration.
    static QString lastAccount();
};

} // namespace zv
