/*
 * Seals and opens texts under one process-wide key, g_key, which openKeyFile or setKey must supply
 * first. aesEncrypt joins a random nonce, the cipher text and the tag, encodes them as Base64 and
 * puts kGcmPrefix in front. aesDecrypt looks at that prefix to choose between gcmOpen and
 * legacyCtrOpen. Failures come back as empty results or as KeyFile::Failed, so callers have to
 * check what they get.
 */
#include "core/encrypt.h"

#include "core/private_files.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QSaveFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace zv {

namespace {

constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr int kLegacyIvSize = 16;
constexpr int kBlock = 16;
// The colon is not a Base64 character, so a value in the older form cannot begin with this prefix.
const QString kGcmPrefix = QStringLiteral("gcm1:");

// Either empty or exactly kKeySize bytes, which each place that sets it ensures. The cipher calls
// rely on this: they pass OpenSSL a bare pointer with no length.
QByteArray g_key;

// Frees the context on each early return of the functions below.
struct CtxDeleter
{
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

const unsigned char* bytes(const QByteArray& b)
{
    return reinterpret_cast<const unsigned char*>(b.constData());
}

// The non-const data() detaches a shared array first, so writing through this pointer leaves other
// copies unchanged.
unsigned char* bytes(QByteArray& b)
{
    return reinterpret_cast<unsigned char*>(b.data());
}

std::optional<QByteArray> gcmSeal(const QByteArray& nonce, const QByteArray& plain, const QByteArray& associated)
{
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    // The cipher is chosen first, then the nonce length, and the key and nonce come last, because
    // OpenSSL reads as many nonce bytes as the length in force at that moment.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(g_key), bytes(nonce)) != 1)
        return std::nullopt;
    int len = 0;
    // A null output buffer tells OpenSSL that these bytes are only authenticated, not encrypted.
    // They must go in before the text, here and in gcmOpen alike.
    if (!associated.isEmpty() &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes(associated), int(associated.size())) != 1)
        return std::nullopt;
    QByteArray out(plain.size() + kTagSize, Qt::Uninitialized);
    if (EVP_EncryptUpdate(ctx.get(), bytes(out), &len, bytes(plain), int(plain.size())) != 1)
        return std::nullopt;
    int tail = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), bytes(out) + len, &tail) != 1)
        return std::nullopt;
    // GCM does not pad, so the cipher text is as long as the plain text: 5 bytes in give 5 here
    // and 21 with the tag.
    out.truncate(len + tail);
    QByteArray tag(kTagSize, Qt::Uninitialized);
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) != 1)
        return std::nullopt;
    return out + tag;
}

// Undoes gcmSeal: the last kTagSize bytes are the tag, the rest is cipher text. The caller makes
// sure that sealed is at least as long as the tag.
std::optional<QByteArray> gcmOpen(const QByteArray& nonce, const QByteArray& sealed, const QByteArray& associated)
{
    const QByteArray cipher = sealed.left(sealed.size() - kTagSize);
    QByteArray tag = sealed.right(kTagSize);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(g_key), bytes(nonce)) != 1)
        return std::nullopt;
    int len = 0;
    if (!associated.isEmpty() &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes(associated), int(associated.size())) != 1)
        return std::nullopt;
    QByteArray out(cipher.size() + kBlock, Qt::Uninitialized);
    if (EVP_DecryptUpdate(ctx.get(), bytes(out), &len, bytes(cipher), int(cipher.size())) != 1)
        return std::nullopt;
    // The expected tag has to be set before the final call, which compares it. Until that succeeds
    // the bytes in out are unverified, so they are not returned earlier.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1)
        return std::nullopt;
    int tail = 0;
    // The tag is checked here: a changed byte anywhere fails the whole value.
    if (EVP_DecryptFinal_ex(ctx.get(), bytes(out) + len, &tail) != 1)
        return std::nullopt;
    out.truncate(len + tail);
    return out;
}

// The form of earlier builds: counter mode over PKCS7-padded text, no tag.
// Only read, so that stored accounts survive the move to the tagged form.
std::optional<QByteArray> legacyCtrOpen(const QByteArray& all)
{
    // The least is 32 bytes, the IV and one block. Padded text fills whole blocks, so 40 bytes are
    // refused: 24 remain after the IV, which is not a multiple of 16.
    if (all.size() < kLegacyIvSize + kBlock || (all.size() - kLegacyIvSize) % kBlock != 0)
        return std::nullopt;
    const QByteArray iv = all.left(kLegacyIvSize);
    const QByteArray cipher = all.mid(kLegacyIvSize);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_ctr(), nullptr, bytes(g_key), bytes(iv)) != 1)
        return std::nullopt;
    QByteArray plain(cipher.size() + kBlock, Qt::Uninitialized);
    int len = 0;
    if (EVP_DecryptUpdate(ctx.get(), bytes(plain), &len, bytes(cipher), int(cipher.size())) != 1)
        return std::nullopt;
    int tail = 0;
    if (EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + len, &tail) != 1)
        return std::nullopt;
    plain.truncate(len + tail);
    if (plain.isEmpty())
        return std::nullopt;
    // The last byte tells how many padding bytes there are: a 5-byte text ends in eleven bytes of
    // value 11, and a 16-byte text gets a full extra block of 16s. Zero therefore never occurs in
    // valid padding.
    const int pad = static_cast<unsigned char>(plain.back());
    if (pad < 1 || pad > kBlock || pad > plain.size())
        return std::nullopt;
    // Each padding byte must repeat the count. Decrypting with another key gives noise that mostly
    // fails here.
    for (qsizetype i = plain.size() - pad; i < plain.size(); ++i) {
        if (static_cast<unsigned char>(plain.at(i)) != pad)
            return std::nullopt;
    }
    plain.chop(pad);
    return plain;
}

// Refuses text with stray characters, which Qt's default decoding would skip over.
std::optional<QByteArray> fromBase64(const QString& text)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

constexpr QFileDevice::Permissions kWiderThanOwner =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

namespace {

// Cleared at the start of each openKeyFile, so it speaks only of the latest call.
QString g_setAside;

/// Writes the key whole and synced, owner-only; a crash leaves the old file or the new one.
bool writeKeyFile(const QString& path, const QByteArray& key)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile keeps the mode of an existing file; a new one is made owner-only first.
    if (!QFileInfo::exists(path) && !PrivateFiles::createFile(path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(key.toBase64()) < 0)
        return false;
    // The commit renames the finished temporary file over path. A return before it drops the
    // temporary file and leaves the one at path as it was.
    return file.commit();
}

// Trimming allows a newline at the end of the file. The size check refuses Base64 that is well
// formed but cut short: a whole key takes 44 characters.
std::optional<QByteArray> readKeyBytes(QFile& file)
{
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto key = QByteArray::fromBase64Encoding(file.readAll().trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!key || key.decoded.size() != kKeySize)
        return std::nullopt;
    return key.decoded;
}

} // namespace

Encrypt::KeyFile Encrypt::openKeyFile(const QString& keyFilePath)
{
    g_setAside.clear();
    QFile file(keyFilePath);
    // Noted now because writing the new key creates the file; the last line needs it to tell
    // Replaced from Created.
    const bool existed = file.exists();
    if (existed) {
        if (file.permissions() & kWiderThanOwner) {
            // A copied or restored key file may have come back readable by others.
            qWarning() << "Encrypt: narrowing the key file to owner-only";
            if (!PrivateFiles::restrictFile(keyFilePath))
                qWarning() << "Encrypt: the key file's permissions could not be narrowed";
        }
        if (const auto key = readKeyBytes(file)) {
            g_key = *key;
            return KeyFile::Loaded;
        }
        // Windows does not rename a file that is still open.
        file.close();
        // Left so by a crash or a full disk while it was first written. Kept
        // aside, not deleted: it is the user's file, and it may still matter.
        qWarning() << "Encrypt: the key file has no valid key; it is kept aside and a new key is made";
        const QString aside = PrivateFiles::asideName(keyFilePath);
        if (!QFile::rename(keyFilePath, aside)) {
            qWarning() << "Encrypt: the unusable key file cannot be moved aside";
            // Drops a key left from an earlier call, so that hasKey() agrees with the Failed
            // result.
            g_key.clear();
            return KeyFile::Failed;
        }
        // Recorded before the new key is written, so setAsidePath() still names the old file if
        // that write fails.
        g_setAside = aside;
    }
    const QByteArray key = randomBytes(kKeySize);
    // The key comes into use only once it is on disk; otherwise values sealed with it could not be
    // opened after a restart.
    if (key.size() != kKeySize || !writeKeyFile(keyFilePath, key)) {
        qWarning() << "Encrypt: a new key file cannot be written";
        g_key.clear();
        return KeyFile::Failed;
    }
    g_key = key;
    return existed ? KeyFile::Replaced : KeyFile::Created;
}

bool Encrypt::loadKeyFile(const QString& keyFilePath)
{
    return openKeyFile(keyFilePath) != KeyFile::Failed;
}

QString Encrypt::setAsidePath()
{
    return g_setAside;
}

void Encrypt::setKey(const QByteArray& key)
{
    // A key of the wrong size clears the present one instead of leaving it in force.
    g_key = key.size() == kKeySize ? key : QByteArray();
}

bool Encrypt::hasKey()
{
    return g_key.size() == kKeySize;
}

QString Encrypt::aesEncrypt(const QString& text, const QByteArray& associated)
{
    if (!hasKey())
        return {};
    // GCM must not see the same nonce twice under one key, so each call draws a new one. Equal
    // texts therefore get different stored forms.
    const QByteArray nonce = randomBytes(kNonceSize);
    if (nonce.size() != kNonceSize)
        return {};
    const auto sealed = gcmSeal(nonce, text.toUtf8(), associated);
    if (!sealed)
        return {};
    // A 5-byte text makes 12 + 5 + 16 = 33 bytes, which is 44 Base64 characters and 49 with the
    // prefix.
    return kGcmPrefix + QString::fromLatin1((nonce + *sealed).toBase64());
}

std::optional<QString> Encrypt::aesDecrypt(const QString& stored, const QByteArray& associated)
{
    if (!hasKey())
        return std::nullopt;
    // The associated bytes play no part in this branch; only the tagged form binds them.
    if (isLegacyForm(stored)) {
        const auto all = fromBase64(stored);
        const auto plain = all ? legacyCtrOpen(*all) : std::nullopt;
        if (!plain)
            return std::nullopt;
        return QString::fromUtf8(*plain);
    }
    const auto all = fromBase64(stored.mid(kGcmPrefix.size()));
    // Exactly 28 bytes is valid: a nonce and a tag with nothing between them, the sealed form of
    // an empty text.
    if (!all || all->size() < kNonceSize + kTagSize)
        return std::nullopt;
    const auto plain = gcmOpen(all->left(kNonceSize), all->mid(kNonceSize), associated);
    if (!plain)
        return std::nullopt;
    return QString::fromUtf8(*plain);
}

void Encrypt::warmUp()
{
    // Starting a context on each cipher does what the first real use would:
    // the configuration read and each implementation fetched into OpenSSL's
    // shared cache. No key is set, so nothing secret is involved.
    for (const EVP_CIPHER* cipher : {EVP_aes_256_gcm(), EVP_aes_256_ctr()}) {
        CipherCtx ctx(EVP_CIPHER_CTX_new());
        if (ctx)
            EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, nullptr, nullptr);
    }
}

bool Encrypt::isLegacyForm(const QString& stored)
{
    // An empty string counts as the older form too; aesDecrypt then refuses it for its length.
    return !stored.startsWith(kGcmPrefix);
}

// Failure gives an empty array, so callers compare the size with what they asked for before using
// the bytes.
QByteArray Encrypt::randomBytes(int count)
{
    QByteArray out(count, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), count) != 1)
        return {};
    return out;
}

QByteArray Encrypt::pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    QByteArray out(length, Qt::Uninitialized);
    // An empty result means failure. Check for it before comparing digests, since
    // constantTimeEquals holds two empty arrays to be equal.
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), length, reinterpret_cast<unsigned char*>(out.data())) != 1)
        return {};
    return out;
}

bool Encrypt::constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    // Only a difference in length ends the comparison early; arrays of equal length are read to
    // the end.
    if (a.size() != b.size())
        return false;
    return CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace zv
