#pragma once

#include <QCache>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zv {

/// The file of a network image, or why there is none.
struct ImageFileResult
{
    std::optional<QString> filePath;
    /// What went wrong: the download's error text, a refused address, a full disk.
    QString error;

    bool isSuccess() const { return filePath.has_value(); }
};

/// A decoded network image, or why there is none.
struct ImageResult
{
    QImage image;
    QString error;

    bool isSuccess() const { return !image.isNull(); }
};

/// Every network image of the application comes through this cache: a disk
/// cache of the downloaded bytes by address, and an in-memory cache of
/// decoded images.
///
/// - Only http and https addresses are downloaded; any other address fails
///   without a request. A download larger than 20 MiB fails.
/// - Concurrent requests for one address share one download, and every
///   requester receives its progress reports.
/// - Files are named by the SHA-256 of the address, in a folder only this
///   user may enter; a file is written whole or not at all. Files do not
///   expire: an image address never changes its content.
///
/// Tasks never throw. A download that ends after its cache is gone reports
/// a failure to its requesters and touches nothing of the cache.
class NetworkImageCache final
{
    Q_DISABLE_COPY_MOVE(NetworkImageCache)

public:
    static constexpr qint64 kMaxDownloadBytes = 20 * 1024 * 1024;
    /// Seconds without progress after which a download gives up.
    static constexpr int kTimeoutSec = 30;

    /// One progress report of a download: the total when the server told
    /// it, and the bytes received. Called until the task ends; a caller that
    /// may be destroyed first captures a QPointer.
    using Progress = std::function<void(std::optional<qint64> total, qint64 received)>;

    /// A cache on the folder, made private on first use.
    explicit NetworkImageCache(QString folder);
    ~NetworkImageCache();

    /// The application's cache, in "network_images" under the cache location.
    static NetworkImageCache& instance();
    /// Replaces the cache (tests); nullptr restores the application's. The caller keeps ownership.
    static void setInstance(NetworkImageCache* cache);

    /// Whether the address may be downloaded: http or https with a host.
    static bool isFetchable(const QString& url);
    /// The name of the cache file of an address.
    static QString fileNameOf(const QString& url);

    QString folder() const { return m_folder; }

    /// The cached file of the address, downloading it first when it is not cached.
    QCoro::Task<ImageFileResult> getFile(QString url, Progress onProgress = {});
    /// The cached file of the address, without downloading.
    std::optional<QString> cachedFile(const QString& url) const;
    /// Stores the bytes as the file of the address (replacing any); false when they could not be written.
    bool putBytes(const QString& url, const QByteArray& bytes);
    /// Forgets the address: its file and its decoded images.
    bool remove(const QString& url);
    /// Number of downloads running.
    int downloadsInFlight() const { return static_cast<int>(m_downloads.size()); }

    /// The decoded image of the address, at most decodeWidth pixels wide
    /// (0: as stored), from memory, else from the file, else downloaded.
    QCoro::Task<ImageResult> getImage(QString url, int decodeWidth = 0, Progress onProgress = {});
    /// The decoded image kept in memory, without touching the disk.
    std::optional<QImage> memoryImage(const QString& url, int decodeWidth = 0) const;
    /// Drops the decoded images of the address from memory; the file stays.
    void evict(const QString& url);

private:
    struct Download;

    std::optional<QString> ensureFolder() const;
    QCoro::Task<void> runDownload(QString url, std::shared_ptr<Download> download);
    void keepInMemory(const QString& url, int decodeWidth, const QImage& image);

    QString m_folder;
    QHash<QString, std::shared_ptr<Download>> m_downloads;
    /// Decoded images by address, then by decode width; the cost is in KiB.
    QCache<QString, QHash<int, QImage>> m_memory;
    /// Lives as long as the cache: a download holds it weakly.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

} // namespace zv
