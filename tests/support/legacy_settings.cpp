/*
 * Writes a settings folder from fixed values. Each entry of "values" in settings.json wraps its
 * value in an object under a one-letter key, and settings.key holds the key text as it stands.
 */
#include "support/legacy_settings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace zv::test {

namespace {

// Copied from a settings folder that the earlier build wrote.
const char kKeyFile[] = "fjzm6aGAoIF+BFViUTYtkfp/qW/pqtIcZqfpDUx2Uyk=";
const char kUserCipher[] = "1y8oZP5+cyRYFS7d0/2fMG/+0feLgzttVyBS6fGoCc3qWlF4YduOxcxBBDCgdMeVTGzvIJmRRMWn5zCQRm1+"
                           "kuMOJhzeesbNvMCHPNE1XFm7n1dPNkA+7Vb0F0wiRz8f+eASQRF4gzWqcBBlIH4vqw==";
const char kTokenCipher[] = "VDFR0zK5lGtD4DFv3ixzK4UiYCXcbqnIjMI90I2ThvMcfKR5KruIZFqQJ4XbkhnK";

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Set before the write, so the owner-only mode is asked for while the file is still empty.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.write(bytes) == bytes.size();
}

} // namespace

bool LegacySettings::writeTo(const QString& folder)
{
    auto text = [](const char* s) { return QJsonObject{{"s", QString::fromLatin1(s)}}; };
    // The number under "i" is text, while the one under "d" is a JSON number.
    QJsonObject values{
        {"app_language", text("en")},
        {"theme_id", text("dblack")},
        {userId + QStringLiteral("_securityProtect"), QJsonObject{{"i", "2"}}},
        {userKey, text(kUserCipher)},
        {tokenKey(), text(kTokenCipher)},
        {"window_last_w", QJsonObject{{"d", 1280}}},
    };
    const QJsonObject root{{"values", values}, {"version", 1}};
    // The result is not checked: without the folder, opening the first file fails and gives false.
    QDir().mkpath(folder);
    const QDir dir(folder);
    return writeFile(dir.filePath(QStringLiteral("settings.json")), QJsonDocument(root).toJson()) &&
           writeFile(dir.filePath(QStringLiteral("settings.key")), kKeyFile);
}

} // namespace zv::test
