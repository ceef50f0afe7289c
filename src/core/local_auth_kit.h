#pragma once

#include "core/toast.h"

#include <QString>
#include <optional>

namespace zv {

/// The app lock of the signed-in user: its type (per-user "securityProtect")
/// and its code, which is stored only as a salted PBKDF2-HMAC-SHA-256 record
/// (per-user "securityPinCode"). The lock settings and the lock page both go
/// through this class, so there is exactly one way a code is stored and
/// checked. Biometric verification is not available on this desktop build.
class LocalAuthKit final
{
public:
    LocalAuthKit() = delete;

    static constexpr int Security_Protect_NONE = -1;
    static constexpr int Security_Protect_BIO = 1;
    static constexpr int Security_Protect_CODE = 2;
    static constexpr int Security_Protect_CODE_BIO = 3;
    /// The lock asks again when more than this has passed since the reference time.
    static constexpr qint64 Security_Auth_Interval = 60000;
    /// PBKDF2 rounds of a new code record.
    static constexpr int kPinIterations = 120000;

    /// Reads the signed-in user's lock type into the cache; an unset type
    /// with the older biometric switch on counts as biometric.
    static void init();
    /// The cached lock type; -1 until init() runs.
    static int securityType();
    /// Whether the cached type is "no lock".
    static bool isNotSet();
    /// The lock the lock page asks for on this machine, from the cached type
    /// and the stored code: 2 or 3 as set when a code is stored; a biometric
    /// lock (1), which this build cannot serve, falls back to the code (2)
    /// when one is stored; -1 when nothing here can verify the user (no code
    /// stored, a damaged code record, an unknown type), so that nobody is
    /// locked out for good. The stored setting is never changed by this.
    static int coverType();
    /// Whether more than Security_Auth_Interval ms passed since time (epoch ms).
    static bool needAuth(qint64 time);

    /// Changes the lock: 2 and 3 store the type and, when a code is given, its
    /// record; 1 only when biometrics are supported (never here); -1 stores
    /// "none" and removes the code and the older biometric switch. A new code
    /// and removing the lock also forget the wrong attempts
    /// (`PinAttemptGuard`). Other values change nothing. Answers whether
    /// anything changed.
    static bool saveSecurityType(int type, const std::optional<QString>& code = std::nullopt);
    /// Whether the typed code matches the stored one. A code stored in the
    /// clear by an older build is compared directly once and, on a match,
    /// replaced by its record. No stored code never matches.
    static bool checkSecurityCode(const QString& code);
    /// The stored code record; empty when there is none.
    static QString getSecurityCode();

    static bool isSecurityBioSupported() { return false; }
    static constexpr int Bio_Auth_Success = 2;
    static constexpr int Bio_Auth_Failed = -2;
    /// Biometric verification: 2 verified, -2 failed, any other value (0) not
    /// available. On this build it shows the "not supported" toast and answers 0.
    static int showBioAuth(const ToastGravity& toastPosition = {Qt::AlignTop | Qt::AlignHCenter, {0, 75}});

    /// One biometric check for the lock page: the prompt with its toasts at
    /// `toastPosition`, and the failure toast there when the check fails.
    /// Answers whether the user is verified.
    static bool verifyBio(const ToastGravity& toastPosition);

    /// The record of a code with a fresh salt (empty when no random salt could be made):
    /// "pbkdf2-sha256$<iterations>$<base64 salt>$<base64 digest>".
    static QString makeCodeRecord(const QString& code);
    /// Whether a stored value has the record form.
    static bool isCodeRecord(const QString& stored);
    /// Whether the code matches the record, compared in constant time; false
    /// for a malformed record.
    static bool matchesRecord(const QString& code, const QString& record);

    /// Forgets the cached type (tests).
    static void resetCache();
};

} // namespace zv
