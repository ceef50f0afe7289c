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
    /// What opening the key file did.
    enum class KeyFile
    {
        /// The key was read from the file.
        Loaded,
        /// There was no file: a new key was made and written.
        Created,
        /// The file held no usable key (empty, cut short, not Base64): it was
        /// kept aside (`setAsidePath`) and a new key was made and written.
        /// Values sealed under the old key no longer decrypt.
        Replaced,
        /// No key could be read nor written; encryption fails until one is.
        Failed,
    };

    /// Loads the key from keyFilePath, creating the file with a new random
    /// key when it does not exist, and narrows a file readable by others to
    /// owner-only. A file holding no valid key is moved aside under
    /// "<name>.unreadable-<time>" and replaced by a new key. The file is
    /// written whole and synced to disk (QSaveFile) before the key is used,
    /// so a crash never leaves a half-written key behind a sealed value.
    static KeyFile openKeyFile(const QString& keyFilePath);
    /// openKeyFile; false when no key could be loaded or made.
    static bool loadKeyFile(const QString& keyFilePath);
    /// Where the last unusable key file was kept; empty when none was.
    static QString setAsidePath();
    /// Sets the key directly (tests); must be 32 bytes.
    static void setKey(const QByteArray& key);
    static bool hasKey();

    /// The stored form of the text; an empty result means it could not be
    /// sealed (no key loaded, or the cipher failed): never store it.
    /// `associated` (for example the settings key) is bound to the value
    /// without being stored: the value decrypts only with the same bytes.
    static QString aesEncrypt(const QString& text, const QByteArray& associated = {});
    /// The plain text of a stored value of either form, or nothing when it
    /// is malformed, fails its tag (changed, another key, other associated
    /// bytes) or, in the older form, has wrong padding. Malformed UTF-8
    /// decodes to U+FFFD.
    static std::optional<QString> aesDecrypt(const QString& stored, const QByteArray& associated = {});
    /// Makes OpenSSL load its configuration and find the ciphers of both
    /// forms, the work the first seal or open would otherwise wait for
    /// (about a millisecond). Touches no key and no value; safe on any
    /// thread, beside seals and opens on others.
    static void warmUp();
    /// Whether a stored value is in the older form without integrity tag.
    static bool isLegacyForm(const QString& stored);

    static QByteArray randomBytes(int count);
    static QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                                   int length = 32);
    /// Compares in time independent of where the inputs differ.
    static bool constantTimeEquals(const QByteArray& a, const QByteArray& b);
};

} // namespace zv
