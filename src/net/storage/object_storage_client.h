#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace zv {

/// The outcome of one put: the stored key, or why there is none.
struct ObjectPutResult
{
    std::optional<QString> key;
    /// What went wrong, for the debug log; never holds the token.
    QString error;

    bool isSuccess() const { return key.has_value(); }
};

/// The cloud object storage that bill images, book covers, avatars and
/// import files go to. A put stores a local file under a key made on the
/// device, with an upload token that the server issued for it.
///
/// Start-up keeps the HTTP form-upload client; tests install their own
/// client or point the upload hosts at a loopback storage.
class ObjectStorageClient
{
public:
    /// The share of the file sent so far, 0 to 1.
    using Progress = std::function<void(double fraction)>;

    virtual ~ObjectStorageClient() = default;

    /// Puts the file under the key. Never throws: every failure (unreadable
    /// file, network, refused token, storage error) is a result without a key.
    virtual QCoro::Task<ObjectPutResult> putFile(QString filePath, QString key, QString token,
                                                 Progress onProgress) = 0;

    static ObjectStorageClient& instance();
    /// Replaces the client; nullptr restores the HTTP one. The caller keeps ownership.
    static void setInstance(ObjectStorageClient* client);
};

} // namespace zv
