/*
 * Exercises the image cache against the upload fixture's storage and judges it by what each call
 * returns, which files lie in the cache folder and how many GET requests the storage has counted.
 * A typical test puts an object in storage or bytes straight into the cache, runs the coroutine to
 * its end with QCoro::waitFor, then checks all three. The counts are compared as exact totals, so
 * each test relies on the new fixture that init() builds and cleanup() takes down.
 */
#include "net/image/network_image_cache.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "support/upload_test_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace zv;
using namespace zv::test;

// Q_OBJECT sits in a .cpp file here, so the generated .moc must be included after the class;
// without it the meta-object code is missing and the test doesn't link.
class TestNetworkImageCache : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<UploadTestFixture> f;

    NetworkImageCache& cache() { return *f->imageCache; }
    QString urlOf(const QString& key) const
    {
        // Objects are stored under the bare key while the request path carries the suffix: "k1" in
        // storage is fetched as "k1!webporigin".
        return f->storage.baseUrl() + key + QStringLiteral("!webporigin");
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<UploadTestFixture>();
        QVERIFY(f->started);
    }
    void cleanup()
    {
        // A test that stops at a failed check can leave a download running. QTRY_COMPARE keeps the
        // event loop turning until it ends, so the fixture isn't destroyed under it.
        QTRY_COMPARE(cache().downloadsInFlight(), 0);
        f.reset();
    }

    void onlyWebAddressesAreFetched_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << "file:///etc/hosts";
        // Qt Test calls this data function before init(), when no fixture exists, so the port
        // stays a placeholder until the test body fills it in.
        QTest::newRow("ftp") << "ftp://127.0.0.1:%1/k1";
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=";
        QTest::newRow("http without host") << "http:///k1";
        QTest::newRow("relative") << "k1";
        QTest::newRow("empty") << "";
    }

    void onlyWebAddressesAreFetched()
    {
        QFETCH(QString, url);
        // QString::arg() prints a warning when the string has no placeholder, so the other rows
        // skip it.
        if (url.contains(QLatin1String("%1")))
            url = url.arg(f->storage.port());
        // With a real object in place, a request that wrongly went out would reach something and
        // show in getCount().
        f->storage.putObject("k1", UploadTestFixture::imageBytes("PNG"));

        const ImageFileResult result = QCoro::waitFor(cache().getFile(url));
        QVERIFY(!result.isSuccess());
        QVERIFY(!result.error.isEmpty());
        QVERIFY(!QCoro::waitFor(cache().getImage(url)).isSuccess());
        QCOMPARE(cache().downloadsInFlight(), 0);
        QCOMPARE(f->storage.getCount(), 0);
        QVERIFY(!cache().cachedFile(url));
    }

    void downloadsOnceIntoPrivateFileNamedByDigest()
    {
        const QByteArray bytes = UploadTestFixture::imageBytes("JPEG");
        f->storage.putObject("k1", bytes);
        const QString url = urlOf("k1");

        const ImageFileResult first = QCoro::waitFor(cache().getFile(url));
        QVERIFY2(first.isSuccess(), qPrintable(first.error));
        QCOMPARE(readFile(*first.filePath), bytes);
        QCOMPARE(cache().cachedFile(url), first.filePath);
        QCOMPARE(f->storage.getPaths(), QStringList{"k1!webporigin"});

        const QString name = QFileInfo(*first.filePath).fileName();
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(name).hasMatch());
        QCOMPARE(name, NetworkImageCache::fileNameOf(url));
        QVERIFY(UploadTestFixture::isPrivateFolder(QFileInfo(*first.filePath).absolutePath()));
        // QDir::Hidden extends the check to dot files, so no file name in the folder may reveal
        // the key or the host.
        for (const QString& entry : QDir(cache().folder()).entryList(QDir::Files | QDir::Hidden)) {
            QVERIFY(!entry.contains(QLatin1String("k1")));
            QVERIFY(!entry.contains(QLatin1String("127.0.0.1")));
        }

        const ImageFileResult again = QCoro::waitFor(cache().getFile(url));
        QCOMPARE(again.filePath, first.filePath);
        QCOMPARE(f->storage.getCount(), 1);
    }

    void concurrentRequestsShareOneDownload()
    {
        const QByteArray bytes(3 * 1024 * 1024, 'x');
        f->storage.putObject("big", bytes);
        const QString url = urlOf("big");
        QList<qint64> firstReports;
        QList<std::optional<qint64>> secondTotals;

        auto one =
            cache().getFile(url, [&](std::optional<qint64>, qint64 received) { firstReports << received; });
        auto two = cache().getFile(url, [&](std::optional<qint64> total, qint64) { secondTotals << total; });
        // Both calls have begun before either is awaited, so a count of 1 means the second joined
        // the first's download.
        QCOMPARE(cache().downloadsInFlight(), 1);
        const ImageFileResult a = QCoro::waitFor(std::move(one));
        const ImageFileResult b = QCoro::waitFor(std::move(two));

        QVERIFY2(a.isSuccess(), qPrintable(a.error));
        QCOMPARE(b.filePath, a.filePath);
        QCOMPARE(f->storage.getCount(), 1);
        QVERIFY(!firstReports.isEmpty());
        QCOMPARE(firstReports.last(), qint64(bytes.size()));
        // The caller that joined late must get progress too, ending with the full 3 MiB (3145728
        // bytes) as the total.
        QVERIFY(!secondTotals.isEmpty());
        QCOMPARE(secondTotals.last(), std::optional<qint64>(bytes.size()));
    }

    void downloadsAbove20MiBFail_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("sendLength");
        QTest::addColumn<bool>("stored");
        // The limit is inclusive: exactly this many bytes are stored and one more is refused. In
        // the unannounced rows no Content-Length is sent, so only counting the received bytes can
        // reveal the excess.
        const qint64 limit = NetworkImageCache::kMaxDownloadBytes;
        QTest::newRow("at the limit") << limit << true << true;
        QTest::newRow("one byte over, announced") << limit + 1 << true << false;
        QTest::newRow("at the limit, unannounced") << limit << false << true;
        QTest::newRow("one byte over, unannounced") << limit + 1 << false << false;
    }

    void downloadsAbove20MiBFail()
    {
        QFETCH(qint64, size);
        QFETCH(bool, sendLength);
        QFETCH(bool, stored);
        f->storage.putObject("huge", QByteArray(size, 'h'));
        f->storage.setSendContentLength(sendLength);

        const ImageFileResult result = QCoro::waitFor(cache().getFile(urlOf("huge")));
        QCOMPARE(result.isSuccess(), stored);
        // A refused download must not leave a file that a later lookup would take for a complete
        // image.
        QCOMPARE(cache().cachedFile(urlOf("huge")).has_value(), stored);
        if (stored)
            QCOMPARE(QFileInfo(*result.filePath).size(), size);
    }

    void failedDownloadStoresNothing()
    {
        const ImageFileResult result = QCoro::waitFor(cache().getFile(urlOf("missing")));
        QVERIFY(!result.isSuccess());
        QVERIFY(result.error.contains(QLatin1String("404")));
        QVERIFY(!cache().cachedFile(urlOf("missing")));
        QCOMPARE(QDir(cache().folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void putBytesServesWithoutRequestUntilRemoved()
    {
        const QString url = urlOf("k2");
        const QByteArray bytes = UploadTestFixture::imageBytes("PNG", QSize(400, 200));
        QVERIFY(cache().putBytes(url, bytes));
        // The object is also in storage so that an unwanted request would succeed and be counted,
        // and so that the download after remove() has something to fetch.
        f->storage.putObject("k2", bytes);

        const ImageResult full = QCoro::waitFor(cache().getImage(url));
        QVERIFY2(full.isSuccess(), qPrintable(full.error));
        QCOMPARE(full.image.size(), QSize(400, 200));
        // The scaled image keeps its proportions: 400x200 at 100 becomes 100x50. It is remembered
        // apart from the full-size one, under URL and size.
        const ImageResult small = QCoro::waitFor(cache().getImage(url, 100));
        QCOMPARE(small.image.size(), QSize(100, 50));
        QCOMPARE(cache().memoryImage(url, 100)->size(), QSize(100, 50));
        QCOMPARE(f->storage.getCount(), 0);

        // Evicting forgets the decoded images only.
        cache().evict(url);
        QVERIFY(!cache().memoryImage(url));
        QVERIFY(!cache().memoryImage(url, 100));
        QVERIFY(cache().cachedFile(url));
        // The image is decoded again from the file on disk, so the request count stays at 0.
        QVERIFY(QCoro::waitFor(cache().getImage(url)).isSuccess());
        QCOMPARE(f->storage.getCount(), 0);

        // Removing forgets the file too: the next request downloads.
        QVERIFY(cache().remove(url));
        QVERIFY(!cache().cachedFile(url));
        QVERIFY(!cache().memoryImage(url));
        QVERIFY(QCoro::waitFor(cache().getFile(url)).isSuccess());
        QCOMPARE(f->storage.getCount(), 1);
    }

    void putBytesReplacesDecodedImages()
    {
        const QString url = urlOf("k3");
        QVERIFY(cache().putBytes(url, UploadTestFixture::imageBytes("PNG", QSize(100, 50))));
        QCOMPARE(QCoro::waitFor(cache().getImage(url)).image.size(), QSize(100, 50));
        QVERIFY(cache().putBytes(url, UploadTestFixture::imageBytes("PNG", QSize(30, 30))));
        // New bytes for the same URL must drop the decoded 100x50 image, or getImage() would go on
        // serving it instead of the 30x30 one.
        QVERIFY(!cache().memoryImage(url));
        QCOMPARE(QCoro::waitFor(cache().getImage(url)).image.size(), QSize(30, 30));
    }

    void undecodableFileIsAnError()
    {
        const QString url = urlOf("k4");
        // putBytes() accepts bytes that aren't an image; the failure appears only when getImage()
        // tries to decode them, and nothing is then kept in memory.
        QVERIFY(cache().putBytes(url, "not an image"));
        const ImageResult result = QCoro::waitFor(cache().getImage(url));
        QVERIFY(!result.isSuccess());
        QVERIFY(!result.error.isEmpty());
        QVERIFY(!cache().memoryImage(url));
    }
};

ZV_TEST_MAIN(TestNetworkImageCache)
#include "tst_network_image_cache.moc"
