/*
 * Serves images by address from three places in turn: decoded images in memory, files in a folder,
 * and the network. getImage looks in memory, then has getFile supply a file, decodes it and keeps
 * the result. getFile joins requests for the same address into one download, held in m_downloads
 * while it runs; runDownload stores the bytes through putBytes and wakes the waiting requesters.
 * Writing or removing a file also drops the images decoded from it, so memory does not outlive the
 * bytes it came from.
 */
#include "net/image/network_image_cache.h"

#include "core/private_files.h"
#include "core/shared_outcome.h"
#include "net/catcher/start_task.h"
#include "net/http_client.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <vector>

namespace zv {

namespace {

// About 100 MiB of decoded pixels.
constexpr int kMemoryCostKiB = 100 * 1024;

NetworkImageCache* g_override = nullptr;

// Sums all decoded widths of one address, in the unit of kMemoryCostKiB. The added 1 covers the
// rounding down and keeps a tiny entry from costing nothing: 2,000,000 bytes give 1953 + 1 = 1954.
int costKiB(const QHash<int, QImage>& images)
{
    qsizetype bytes = 0;
    for (const QImage& image : images)
        bytes += image.sizeInBytes();
    return static_cast<int>(bytes / 1024) + 1;
}

} // namespace

// One running download, shared by everyone who asked for its address. The outcome has a pointer of
// its own, so a waiting requester can hold it without holding the listeners.
struct NetworkImageCache::Download
{
    std::vector<Progress> listeners;
    std::shared_ptr<SharedOutcome<ImageFileResult>> outcome =
        std::make_shared<SharedOutcome<ImageFileResult>>();
};

NetworkImageCache::NetworkImageCache(QString folder) : m_folder(std::move(folder))
{
    m_memory.setMaxCost(kMemoryCostKiB);
}

NetworkImageCache::~NetworkImageCache() = default;

NetworkImageCache& NetworkImageCache::instance()
{
    if (g_override)
        return *g_override;
    static NetworkImageCache cache(QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                                       .filePath(QStringLiteral("network_images")));
    return cache;
}

// Stores the bare pointer without taking ownership: the cache must outlive its use here, and null
// brings the default one back.
void NetworkImageCache::setInstance(NetworkImageCache* cache)
{
    g_override = cache;
}

bool NetworkImageCache::isFetchable(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !parsed.host().isEmpty();
}

// A hash gives a name of 64 hex digits whatever the length or characters of the address. Addresses
// that differ only in their query get separate files.
QString NetworkImageCache::fileNameOf(const QString& url)
{
    return QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex());
}

std::optional<QString> NetworkImageCache::ensureFolder() const
{
    if (!PrivateFiles::makeFolder(m_folder))
        return std::nullopt;
    return m_folder;
}

std::optional<QString> NetworkImageCache::cachedFile(const QString& url) const
{
    if (url.isEmpty())
        return std::nullopt;
    const QString path = QDir(m_folder).filePath(fileNameOf(url));
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

bool NetworkImageCache::putBytes(const QString& url, const QByteArray& bytes)
{
    if (url.isEmpty())
        return false;
    const auto folder = ensureFolder();
    if (!folder)
        return false;
    // QSaveFile writes to a temporary file and puts it in place on commit, so cachedFile does not
    // find a half-written image and a failed write leaves the previous file as it was.
    QSaveFile file(QDir(*folder).filePath(fileNameOf(url)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning() << "image cache: a file could not be written:" << file.errorString();
        return false;
    }
    // Images decoded from the old bytes are stale now.
    evict(url);
    return true;
}

// Answers true when there was no file to delete; false means that a file exists and could not be
// removed.
bool NetworkImageCache::remove(const QString& url)
{
    evict(url);
    const auto path = cachedFile(url);
    return !path || QFile::remove(*path);
}

QCoro::Task<ImageFileResult> NetworkImageCache::getFile(QString url, Progress onProgress)
{
    // Comes before the address check, so bytes stored through putBytes are found even under a key
    // that could not be downloaded.
    if (const auto path = cachedFile(url))
        co_return ImageFileResult{*path, QString()};
    if (!isFetchable(url))
        co_return ImageFileResult{std::nullopt,
                                  QStringLiteral("only http and https addresses are downloaded")};

    std::shared_ptr<Download> download = m_downloads.value(url);
    const bool start = !download;
    if (start) {
        download = std::make_shared<Download>();
        // Registered before the task starts: a download that ends at once, for instance because
        // the folder cannot be used, must find its entry to remove it. Added afterwards, the
        // finished entry would stay and later requests would join it.
        m_downloads.insert(url, download);
    }
    if (onProgress)
        download->listeners.push_back(std::move(onProgress));
    const auto outcome = download->outcome;
    if (start)
        startTask(runDownload(url, download));
    co_return co_await outcome->wait();
}

QCoro::Task<void> NetworkImageCache::runDownload(QString url, std::shared_ptr<Download> download)
{
    ImageFileResult result;
    if (!ensureFolder()) {
        result.error = QStringLiteral("the image cache folder cannot be used");
    } else {
        HttpClient client(QString(), kTimeoutSec);
        // The listeners are read at each report, so requesters that join
        // later receive the reports from then on.
        std::weak_ptr<Download> weak = download;
        // The task is made in a statement of its own: GCC 12 destroys a
        // temporary argument made inside a co_await expression twice, which
        // here released the download's control block one time too many.
        QCoro::Task<HttpClient::Outcome> get =
            client.getLimited(url, kMaxDownloadBytes, [weak](qint64 received, qint64 total) {
                const auto d = weak.lock();
                if (!d)
                    return;
                // HttpClient reports the bytes done first and -1 for an unknown total; listeners
                // take the total first, empty when unknown.
                const std::optional<qint64> known = total >= 0 ? std::optional<qint64>(total) : std::nullopt;
                // Iterates over a copy, because a listener may call getFile for the same address,
                // which appends to the original vector.
                const auto listeners = d->listeners;
                for (const Progress& listener : listeners)
                    listener(known, received);
            });
        // Watches the life of the cache across the wait. Once it has expired, members must not be
        // touched, so the branch below uses only locals and the shared download, yet still
        // finishes the outcome so that requesters are not left waiting.
        const std::weak_ptr<int> life = m_life;
        const HttpClient::Outcome out = co_await std::move(get);
        if (life.expired()) {
            result.error = QStringLiteral("the image cache was closed");
            download->listeners.clear();
            download->outcome->finish(result);
            co_return;
        }
        if (out.failure)
            result.error = out.failure->detail;
        else if (!putBytes(url, out.body))
            result.error = QStringLiteral("the image could not be stored");
        else
            result.filePath = cachedFile(url);
    }
    // The entry goes before the outcome is finished, so a requester that retries after a failure
    // starts a new download instead of joining this one.
    if (m_downloads.value(url) == download)
        m_downloads.remove(url);
    download->listeners.clear();
    download->outcome->finish(result);
}

QCoro::Task<ImageResult> NetworkImageCache::getImage(QString url, int decodeWidth, Progress onProgress)
{
    if (const auto image = memoryImage(url, decodeWidth))
        co_return ImageResult{*image, QString()};
    const ImageFileResult file = co_await getFile(url, std::move(onProgress));
    if (!file.isSuccess())
        co_return ImageResult{QImage(), file.error};

    QImageReader reader(*file.filePath);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Only shrinks, and a width of 0 or less means full size. A 4000 x 3000 image at width 400
    // becomes 400 x 300; 5000 x 3 at width 100 would round to height 0 and is raised to 1. The
    // 64-bit product avoids an int overflow.
    if (decodeWidth > 0 && size.isValid() && size.width() > decodeWidth)
        reader.setScaledSize(
            QSize(decodeWidth, qMax(1, int(qint64(size.height()) * decodeWidth / size.width()))));
    const QImage image = reader.read();
    if (image.isNull())
        co_return ImageResult{QImage(),
                              QStringLiteral("the image cannot be decoded: ") + reader.errorString()};
    keepInMemory(url, decodeWidth, image);
    co_return ImageResult{image, QString()};
}

// Matches the exact width asked for: an image kept at 400 does not serve a request for 200.
std::optional<QImage> NetworkImageCache::memoryImage(const QString& url, int decodeWidth) const
{
    const QHash<int, QImage>* images = m_memory.object(url);
    if (!images || !images->contains(decodeWidth))
        return std::nullopt;
    return images->value(decodeWidth);
}

void NetworkImageCache::keepInMemory(const QString& url, int decodeWidth, const QImage& image)
{
    // Takes the entry out, and with it the ownership, so that it can go back with a cost that
    // includes the new width.
    QHash<int, QImage>* images = m_memory.take(url);
    if (!images)
        images = new QHash<int, QImage>;
    images->insert(decodeWidth, image);
    // The cache owns the images from here and may delete them at once if their cost exceeds its
    // maximum, so the pointer must not be used afterwards.
    m_memory.insert(url, images, costKiB(*images));
}

void NetworkImageCache::evict(const QString& url)
{
    m_memory.remove(url);
}

} // namespace zv
