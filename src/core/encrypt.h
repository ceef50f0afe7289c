#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace zv {

/// Authenticated encryption of stored texts (AES-256-GCM), PBKDF2 digests
/// and random bytes.
///
/// The key is a per-install random 32-byte secret kept in a key file (mode
/// 0600) beside the settings file; it is never part of the code. Every value
/// gets a fresh random 12-byte nonce, and its 16-byte tag makes any change of
/// the stored text fail to decrypt instead of giving garbage. The stored form
/// is "gcm1:" followed by the Base64 text of nonce, cipher text and tag.
///
/// Earlier builds stored AES-256-CTR values without a tag (Base64 of a
/// 16-byte IV and the PKCS7-padded cipher text); they still decrypt, and
/// `isLegacyForm` tells the caller to store them again in the new form.
class Encrypt final
{
public:
    /// Loads the key from keyFilePath, creating the file with a new random
    /// key when it does not exist, and narrows a file readable by others to
    /// owner-only. Returns false when the key cannot be read or written.
    static bool loadKeyFile(const QString& keyFilePath);
    /// Sets the key directly (tests); must be 32 bytes.
    static void setKey(const QByteArray& key);
    static bool hasKey();

    /// The stored form of the text; an empty result means no key is loaded.
    /// `associated` (for example the settings key) is bound to the value
    /// without being stored: the value decrypts only with the same bytes.
    static QString aesEncrypt(const QString& text, const QByteArray& associated = {});
    /// The plain text of a stored value of either form, or nothing when it
    /// is malformed, fails its tag (changed, another key, other associated
    /// bytes) or, in the older form, has wrong padding. Malformed UTF-8
    /// decodes to U+FFFD.
    static std::optional<QString> aesDecrypt(const QString& stored, const QByteArray& associated = {});
    /// Whether a stored value is in the older form without integrity tag.
    static bool isLegacyForm(const QString& stored);

    static QByteArray randomBytes(int count);
    static QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                                   int length = 32);
    /// Compares in time independent of where the inputs differ.
    static bool constantTimeEquals(const QByteArray& a, const QByteArray& b);
};

} // namespace zv
