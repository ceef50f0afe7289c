#pragma once

// Header-only: it uses the net layer, so only tests of net and the layers
// above include it.

#include "core/deployment_config.h"
#include "core/image_host_config.h"
#include "core/shared_functions.h"
#include "net/api/common_api.h"
#include "net/storage/http_object_storage_client.h"
#include "net/image/network_image_cache.h"
#include "support/api_test_fixture.h"
#include "support/test_object_storage.h"
#include "support/test_environment.h"
#include "server/upload_token_service.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

#include <memory>

namespace zv::test {

/// A server test with the object storage: the test server hands out tokens
/// of a fake storage, which takes the uploads and serves as the image host
/// of both regions; a signed-in user; and an empty network-image cache of
/// its own, installed for the fixture's lifetime.
class UploadTestFixture final
{
public:
    static inline const QString kUser = QStringLiteral("2001");

    UploadTestFixture()
    {
        started = api.started && storage.start();
        for (const char* key : {"upload_host", "upload_host_overseas", "image_host", "image_host_overseas"})
            DeploymentConfig::set(QString::fromLatin1(key), storage.baseUrl());
        ImageHostConfig::clearCaches();
        api.signIn(kUser, QStringLiteral("login-token"));
        imageCache = std::make_unique<NetworkImageCache>(
            TestEnvironment::newFolder(QStringLiteral("images")) + QStringLiteral("/cache"));
        NetworkImageCache::setInstance(imageCache.get());
    }

    ~UploadTestFixture() { NetworkImageCache::setInstance(nullptr); }
    Q_DISABLE_COPY_MOVE(UploadTestFixture)

    /// An image of the size in the format ("PNG", "JPEG", "WEBP"), at the
    /// writer's quality (-1: its default).
    static QByteArray imageBytes(const char* format, QSize size = QSize(64, 48), QColor color = Qt::darkCyan,
                                 int quality = -1)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format, quality);
        return buffer.data();
    }

    /// Puts the bytes into the storage the way the client does: a token of
    /// the kind (an import file's by default), then the upload under a new
    /// "importfile/" key; the key, empty when that failed.
    static QString uploadImportFile(const QByteArray& bytes, int kind = CommonAPI::kUploadImportFile)
    {
        const QString path = TestEnvironment::newFolder(QStringLiteral("imp")) + QStringLiteral("/f.csv");
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return {};
        out.close();
        const APIResult token = QCoro::waitFor(CommonAPI().getUploadToken(kUser, kind));
        if (!token.isSuccess())
            return {};
        const QString key = _generateUploadFileKey(QStringLiteral("importfile/"));
        const ObjectPutResult put =
            QCoro::waitFor(HttpObjectStorageClient().putFile(path, key, token.dataAs<QString>(), {}));
        return put.key.value_or(QString());
    }

    /// Whether only the owner may enter the folder (the "user" permission
    /// bits describe the current user, who is the owner).
    static bool isPrivateFolder(const QString& path)
    {
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        const QFileInfo info(path);
        return info.isDir() && !(info.permissions() & others) && (info.permissions() & owner) == owner;
    }

    ApiTestFixture api;
    TestObjectStorage storage;
    server::UploadTokenService tokens{api.server, storage};
    std::unique_ptr<NetworkImageCache> imageCache;
    bool started = false;
};

} // namespace zv::test
