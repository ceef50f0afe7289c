/*
 * Uploads one local file as a multipart form and counts it as stored only when the reply repeats
 * the key. putFile opens the file, builds the token, key and file parts, and posts them through an
 * HttpClient made for this call, to the host picked by the overseas setting. Failures come back as
 * a result without a key but with a reason; success carries the key and an empty text.
 */
#include "net/storage/http_object_storage_client.h"

#include "core/deployment_config.h"
#include "core/image_host_config.h"
#include "net/http_client.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>

namespace zv {

namespace {

QHttpPart textPart(const QByteArray& name, const QString& value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QByteArray("form-data; name=\"" + name + "\""));
    part.setBody(value.toUtf8());
    return part;
}

} // namespace

QString HttpObjectStorageClient::uploadHostOf(bool overseas)
{
    return overseas ? DeploymentConfig::value(QStringLiteral("upload_host_overseas"),
                                              QStringLiteral("https://upload-na0.qiniup.com/"))
                    : DeploymentConfig::value(QStringLiteral("upload_host"),
                                              QStringLiteral("https://upload.qiniup.com/"));
}

QCoro::Task<ObjectPutResult> HttpObjectStorageClient::putFile(QString filePath, QString key, QString token,
                                                              Progress onProgress)
{
    auto file = std::make_unique<QFile>(filePath);
    // Checked before a client exists, so an unreadable file costs no network call.
    if (!file->open(QIODevice::ReadOnly))
        co_return ObjectPutResult{std::nullopt,
                                  QStringLiteral("cannot read the file: ") + file->errorString()};

    auto parts = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    parts->append(textPart("token", token));
    parts->append(textPart("key", key));
    QHttpPart filePart;
    // The storage learns the key, not the local file name.
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QByteArray("form-data; name=\"file\"; filename=\"" + key.toUtf8() + "\""));
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    // The part keeps only a pointer and the device is read while sending, so the file must stay
    // open and alive until the upload ends.
    filePart.setBodyDevice(file.get());
    parts->append(filePart);
    // As a child of the multipart the file is deleted along with it; release() gives up the first
    // owner, which would otherwise delete it a second time.
    file.release()->setParent(parts.get());

    // The client lives in the coroutine frame, so it outlasts the awaited upload.
    HttpClient client(uploadHostOf(ImageHostConfig::isOverseas()), kStallTimeoutSec);
    HttpClient::Progress sent;
    if (onProgress) {
        sent = [onProgress](qint64 done, qint64 total) {
            // Reports without a positive total are dropped, as they give no usable fraction; 50 of
            // 200 is passed on as 0.25.
            if (total > 0)
                onProgress(double(done) / double(total));
        };
    }
    const HttpClient::Headers noHeaders;
    const HttpClient::Outcome out =
        co_await client.postMultipart(QString(), noHeaders, std::move(parts), sent);
    if (out.failure)
        co_return ObjectPutResult{std::nullopt, QStringLiteral("upload failed: ") + out.failure->detail};

    // A body that is not a JSON object becomes an empty object here, so it fails the comparison
    // below for a non-empty key.
    const QJsonObject reply = QJsonDocument::fromJson(out.body).object();
    if (reply.value(QStringLiteral("key")).toString() != key)
        co_return ObjectPutResult{std::nullopt, QStringLiteral("the storage did not confirm the key")};
    co_return ObjectPutResult{key, QString()};
}

} // namespace zv
