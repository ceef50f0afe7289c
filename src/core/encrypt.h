#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace zv {

/// AES-256-CTR encryption of stored texts, PBKDF2 digests and random bytes.
///
/// The key is a per-install random 32-byte secret kept in a key file (mode
/// 0600) beside the settings file; it is never part of the code. Every value
/// gets a fresh random 16-byte IV stored in front of its cipher text, so two
/// encryptions of one text differ. Plain texts are PKCS7-padded before the
/// counter-mode encryption.
class Encrypt final
{
public:
    /// Loads the key from keyFilePath, creating the file with a new random
    /// key when it does not exist. Returns false when the key cannot be read
    /// or written.
    static bool loadKeyFile(const QString& keyFilePath);
    /// Sets the key directly (tests); must be 32 bytes.
    static void setKey(const QByteArray& key);
    static bool hasKey();

    /// Base64 of IV + cipher text; an empty result means no key is loaded.
    static QString aesEncrypt(const QString& text);
    /// The plain text, or nothing when the text is not valid Base64, is too
    /// short, or its padding is wrong. Malformed UTF-8 decodes to U+FFFD.
    static std::optional<QString> aesDecrypt(const QString& base64);

    static QByteArray randomBytes(int count);
    static QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                                   int length = 32);
    /// Compares in time independent of where the inputs differ.
    static bool constantTimeEquals(const QByteArray& a, const QByteArray& b);
};

} // namespace zv
