#include "core/encrypt.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QDir>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace zv {

namespace {

constexpr int kKeySize = 32;
constexpr int kIvSize = 16;
constexpr int kBlock = 16;

QByteArray g_key;

struct CtxDeleter
{
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Counter mode is a stream cipher, so encryption and decryption are the same
// operation over the key stream.
std::optional<QByteArray> ctrApply(const QByteArray& iv, const QByteArray& input)
{
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return std::nullopt;
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ctr(), nullptr,
                           reinterpret_cast<const unsigned char*>(g_key.constData()),
                           reinterpret_cast<const unsigned char*>(iv.constData())) != 1)
        return std::nullopt;
    QByteArray out(input.size() + kBlock, Qt::Uninitialized);
    int len = 0;
    if (EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                          reinterpret_cast<const unsigned char*>(input.constData()), int(input.size())) != 1)
        return std::nullopt;
    int tail = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + len, &tail) != 1)
        return std::nullopt;
    out.truncate(len + tail);
    return out;
}

} // namespace

bool Encrypt::loadKeyFile(const QString& keyFilePath)
{
    QFile file(keyFilePath);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray key = QByteArray::fromBase64(file.readAll().trimmed());
        if (key.size() != kKeySize) {
            qWarning() << "Encrypt: the key file has no valid key";
            return false;
        }
        g_key = key;
        return true;
    }
    QDir().mkpath(QFileInfo(keyFilePath).absolutePath());
    const QByteArray key = randomBytes(kKeySize);
    if (key.size() != kKeySize)
        return false;
    // Create the file owner-only before any secret is written into it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(key.toBase64()) < 0 || !file.flush())
        return false;
    file.close();
    g_key = key;
    return true;
}

void Encrypt::setKey(const QByteArray& key)
{
    g_key = key.size() == kKeySize ? key : QByteArray();
}

bool Encrypt::hasKey()
{
    return g_key.size() == kKeySize;
}

QString Encrypt::aesEncrypt(const QString& text)
{
    if (!hasKey())
        return {};
    QByteArray plain = text.toUtf8();
    const int pad = kBlock - int(plain.size() % kBlock);
    plain.append(QByteArray(pad, char(pad)));
    const QByteArray iv = randomBytes(kIvSize);
    if (iv.size() != kIvSize)
        return {};
    const auto cipher = ctrApply(iv, plain);
    if (!cipher)
        return {};
    return QString::fromLatin1((iv + *cipher).toBase64());
}

std::optional<QString> Encrypt::aesDecrypt(const QString& base64)
{
    if (!hasKey())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray all = *decoded;
    if (all.size() < kIvSize + kBlock || (all.size() - kIvSize) % kBlock != 0)
        return std::nullopt;
    const auto plain = ctrApply(all.left(kIvSize), all.mid(kIvSize));
    if (!plain || plain->isEmpty())
        return std::nullopt;
    const int pad = static_cast<unsigned char>(plain->back());
    if (pad < 1 || pad > kBlock || pad > plain->size())
        return std::nullopt;
    for (int i = int(plain->size()) - pad; i < plain->size(); ++i) {
        if (static_cast<unsigned char>(plain->at(i)) != pad)
            return std::nullopt;
    }
    return QString::fromUtf8(plain->left(plain->size() - pad));
}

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
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), length, reinterpret_cast<unsigned char*>(out.data())) != 1)
        return {};
    return out;
}

bool Encrypt::constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    return CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace zv
