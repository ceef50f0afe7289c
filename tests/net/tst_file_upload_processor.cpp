/*
 * Runs the image upload queue from picked file to stored object, against a fake storage, a fake
 * token service and a clock fixed by the test. A typical test writes image files, adds them to the
 * queue, waits until it is empty and then looks at the items, the storage, the saved token and the
 * image cache. Holding uploads at the storage freezes the queue midway, so that slots and
 * temporary copies can be examined. The token and its fetch time sit under two separate keys, and
 * seeding them decides whether a token is requested. The queue is not owned by the test class, so
 * every test has to leave it empty.
 */
#include "core/kv.h"
#include "core/server_host_config.h"
#include "i18n/s.h"
#include "net/upload/file_upload_processor.h"
#include "net/upload/image_file_process.h"
#include "net/upload/upload_token_cache.h"
#include "support/fake_clock.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "support/upload_test_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// In seconds, like the saved token times; the fake clock takes milliseconds, hence the factor of
// 1000 in init().
constexpr qint64 kNowSec = 1700000000;

} // namespace

class TestFileUploadProcessor : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<UploadTestFixture> f;
    QString picked;
    // Goes on counting across the tests, as they all run on one object, so no two picked files
    // share a name.
    int pickCount = 0;

    FileUploadProcessor& queue() { return imageUploadProcessor(); }

    // Sets nothing but the path, as for a file just chosen. The result is null if the file cannot
    // be written.
    FileItemPtr pick(const QByteArray& bytes)
    {
        const QString path = QStringLiteral("%1/picked-%2.img").arg(picked).arg(++pickCount);
        if (!writeFile(path, bytes))
            return nullptr;
        auto item = std::make_shared<FileItem>();
        item->path = path;
        return item;
    }

    QList<FileItemPtr> pickImages(int count)
    {
        QList<FileItemPtr> items;
        // Width and hue change with the index, so no two images are alike. Hue has to stay below
        // 360: with steps of 40 that allows nine images, the last at 320.
        for (int i = 0; i < count; ++i)
            items << pick(
                UploadTestFixture::imageBytes("PNG", QSize(40 + i, 30), QColor::fromHsv(i * 40, 200, 200)));
        return items;
    }

    static QStringList tempCopies()
    {
        const auto folder = ImageFileProcess::tempFolder();
        return folder ? QDir(*folder).entryList(QDir::Files | QDir::Hidden)
                      : QStringList{QStringLiteral("<none>")};
    }

    static void storeToken(const QString& suffix, const QString& token, qint64 fetchedSec)
    {
        // The token is saved encrypted and its time in plain form. Both entries are needed for a
        // token to be reused, and the suffix must be the same for the two.
        KV::saveSysString(UploadTokenCache::tokenKey(suffix), token, true);
        KV::saveSysInt(UploadTokenCache::timeKey(suffix), fetchedSec);
    }

    bool waitIdle()
    {
        // Gives up after 15 seconds and returns false, so callers have to check the result. Items
        // still waiting for a token count as queued and keep this from succeeding.
        return QTest::qWaitFor([this] { return queue().queueSize() == 0; }, 15000);
    }

private Q_SLOTS:
    void init()
    {
        // The clock is in place before the fixture is built and is removed after it, so the
        // fixture never runs on real time.
        clock = std::make_unique<FakeClock>(kNowSec * 1000);
        f = std::make_unique<UploadTestFixture>();
        QVERIFY(f->started);
        picked = TestEnvironment::newFolder(QStringLiteral("picked"));
    }

    void cleanup()
    {
        // A test that failed halfway may leave uploads held or items waiting. Holding is switched
        // off first, or the uploads started by the next two steps would be held again;
        // retryWaiting() then starts items left behind by a failed token request.
        f->storage.setHoldUploads(false);
        f->storage.releaseHeld();
        queue().retryWaiting();
        QVERIFY(waitIdle());
        f.reset();
        clock.reset();
    }

    void emptyListIsRefused()
    {
        QVERIFY(!queue().addUploadFiles({}));
        QCOMPARE(queue().queueSize(), 0);
    }

    void eightItemsRunSixAtATime()
    {
        const QList<FileItemPtr> items = pickImages(8);
        // Has to be set before the items are added; otherwise early uploads could finish and free
        // their slots before the count is taken.
        f->storage.setHoldUploads(true);
        QVERIFY(queue().addUploadFiles(items));

        QTRY_COMPARE(f->storage.heldCount(), 6);
        QCOMPARE(f->storage.uploadAttempts(), 6);
        QCOMPARE(queue().uploadingCount(), 6);
        QCOMPARE(items[6]->status, FileItem::STATUS_NONE);
        QCOMPARE(items[7]->status, FileItem::STATUS_NONE);

        // One slot frees: the seventh starts, the eighth still waits.
        f->storage.releaseHeld(1);
        // Attempts add up over the test: six at the start, then one more for each upload released,
        // so 7 here and 8 below.
        QTRY_COMPARE(f->storage.uploadAttempts(), 7);
        QCOMPARE(items[7]->status, FileItem::STATUS_NONE);
        f->storage.releaseHeld(1);
        QTRY_COMPARE(f->storage.uploadAttempts(), 8);

        f->storage.setHoldUploads(false);
        f->storage.releaseHeld();
        QVERIFY(waitIdle());
        // The highest number of uploads at one moment, which shows that the limit also held while
        // slots were being refilled.
        QCOMPARE(f->storage.peakInFlight(), 6);
        for (const FileItemPtr& item : items)
            QCOMPARE(item->status, FileItem::STATUS_DONE);
        QCOMPARE(f->storage.uploads().size(), 8);
        // The first six start together, so only the places of the last two, which started one
        // after the other, are checked.
        QCOMPARE(f->storage.uploads()[6].key, items[6]->fileKey);
        QCOMPARE(f->storage.uploads()[7].key, items[7]->fileKey);

        // All eight items share a single token request.
        QCOMPARE(f->tokens.callCount(), 1);
        const UploadTokenService::Call call = f->tokens.calls().first();
        QCOMPARE(call.uid, UploadTestFixture::kUser);
        QCOMPARE(call.dt, QStringLiteral("1"));
        QCOMPARE(call.location, QString());
        QCOMPARE(KV::getSysInt(QStringLiteral("qiniu_upload_tokentime_1")), kNowSec);
        const QString stored = KV::getSysString(QStringLiteral("qiniu_upload_token_1"));
        QVERIFY(!stored.isEmpty());
        // The plain read must not reveal the token; reading the same key with decryption gives it
        // back.
        QVERIFY(!stored.contains(call.token));
        QCOMPARE(KV::getSysString(QStringLiteral("qiniu_upload_token_1"), true), call.token);
        QVERIFY(f->api.toasts.texts().isEmpty());
    }

    void overseasRegionKeepsItsOwnToken()
    {
        const QString mainland = f->storage.issueToken(QStringLiteral("mainland"));
        storeToken(QStringLiteral("1"), mainland, kNowSec);
        ImageHostConfig::updateLocation(true);
        // The token request has to arrive at the test server after the change of region as well.
        ServerHostConfig::updateSelectHost(f->api.server.baseUrl());

        const FileItemPtr first = pick(UploadTestFixture::imageBytes("PNG"));
        QVERIFY(queue().addUploadFiles({first}));
        QVERIFY(waitIdle());
        QCOMPARE(first->status, FileItem::STATUS_DONE);
        QCOMPARE(f->tokens.callCount(), 1);
        QCOMPARE(f->tokens.calls().first().location, QStringLiteral("xp"));
        // The overseas location "xp" is appended to the key, giving "1xp", so the new token leaves
        // the mainland one under "1" untouched.
        QCOMPARE(KV::getSysString(QStringLiteral("qiniu_upload_token_1xp"), true),
                 f->tokens.calls().first().token);
        QCOMPARE(KV::getSysInt(QStringLiteral("qiniu_upload_tokentime_1xp")), kNowSec);
        QCOMPARE(KV::getSysString(QStringLiteral("qiniu_upload_token_1"), true), mainland);

        // Back home, the mainland token is still fresh.
        ImageHostConfig::updateLocation(false);
        const FileItemPtr second = pick(UploadTestFixture::imageBytes("PNG"));
        QVERIFY(queue().addUploadFiles({second}));
        QVERIFY(waitIdle());
        QCOMPARE(second->status, FileItem::STATUS_DONE);
        // Still the one request made overseas: the second upload found its token already saved.
        QCOMPARE(f->tokens.callCount(), 1);
        QCOMPARE(f->storage.uploads().last().token, mainland);
    }

    void tokenAge_data()
    {
        QTest::addColumn<qint64>("ageSec");
        QTest::addColumn<int>("requests");
        // The limit is inclusive. A time of 1700000000 - 3600 = 1699996400 still counts as fresh,
        // and one second earlier does not.
        QTest::newRow("fetched 3600 s ago: reused") << qint64(3600) << 0;
        QTest::newRow("fetched 3601 s ago: fetched again") << qint64(3601) << 1;
    }

    void tokenAge()
    {
        QFETCH(qint64, ageSec);
        QFETCH(int, requests);
        const QString cached = f->storage.issueToken(QStringLiteral("cached"));
        storeToken(QStringLiteral("1"), cached, kNowSec - ageSec);

        const FileItemPtr item = pick(UploadTestFixture::imageBytes("PNG"));
        QVERIFY(queue().addUploadFiles({item}));
        QVERIFY(waitIdle());
        QCOMPARE(item->status, FileItem::STATUS_DONE);
        QCOMPARE(f->tokens.callCount(), requests);
        // The storage must have been given the matching token: the saved one without a request,
        // the fetched one after it.
        QCOMPARE(f->storage.uploads().last().token, requests == 0 ? cached : f->tokens.calls().last().token);
    }

    void unusableCachedTokenIsFetched_data()
    {
        QTest::addColumn<QString>("storedToken"); // "<none>": no entry
        QTest::addColumn<bool>("encrypt");
        QTest::newRow("fresh time, no token") << "<none>" << false;
        // Saved without encryption, so the read that expects encrypted text cannot recover a token
        // from it.
        QTest::newRow("fresh time, token that does not decrypt") << "not-an-encrypted-text" << false;
        // Saved with encryption, so this is about an empty token and not about a failed
        // decryption.
        QTest::newRow("fresh time, empty token") << "" << true;
    }

    void unusableCachedTokenIsFetched()
    {
        QFETCH(QString, storedToken);
        QFETCH(bool, encrypt);
        if (storedToken != QLatin1String("<none>"))
            KV::saveSysString(QStringLiteral("qiniu_upload_token_1"), storedToken, encrypt);
        // The time is fresh in all rows, so the request can only come from the state of the token
        // itself.
        KV::saveSysInt(QStringLiteral("qiniu_upload_tokentime_1"), kNowSec);

        const FileItemPtr item = pick(UploadTestFixture::imageBytes("PNG"));
        QVERIFY(queue().addUploadFiles({item}));
        QVERIFY(waitIdle());
        QCOMPARE(f->tokens.callCount(), 1);
        QCOMPARE(item->status, FileItem::STATUS_DONE);
        QCOMPARE(f->storage.uploads().size(), 1);
        QVERIFY(f->api.toasts.texts().isEmpty());
    }

    void tokenFailureLeavesItemsWaiting()
    {
        // One pass asks for a token twice before it gives up, so two failures are queued; a single
        // one would be made good by the second request.
        f->api.server.enqueueReply("common", "uploadtoken", ServerReply::error(500, "busy"));
        f->api.server.enqueueReply("common", "uploadtoken", ServerReply::raw(502, "bad gateway"));
        const FileItemPtr item = pick(UploadTestFixture::imageBytes("PNG"));
        QVERIFY(queue().addUploadFiles({item}));

        // The request layer reports each failed request in its own toast; the pass adds one.
        QTRY_COMPARE(f->api.toasts.texts().count(S::upload_token_error()), 1);
        QCOMPARE(f->api.toasts.texts().last(), S::upload_token_error());
        QCOMPARE(f->api.server.requestsTo("common/uploadtoken").size(), 2);
        // Without a token the item is neither failed nor dropped. It stays in the queue untouched,
        // and no upload is tried.
        QCOMPARE(item->status, FileItem::STATUS_NONE);
        QCOMPARE(queue().queueSize(), 1);
        QCOMPARE(f->storage.uploadAttempts(), 0);
        // No fetch time may be saved after a failure, or a later pass could take it for a sign of
        // a fresh token.
        QVERIFY(!KV::containsKey(QStringLiteral("qiniu_upload_tokentime_1")));

        // The queued failures are used up, so the third request succeeds and the waiting item goes
        // through without being added again.
        queue().retryWaiting();
        QVERIFY(waitIdle());
        QCOMPARE(item->status, FileItem::STATUS_DONE);
        QCOMPARE(f->api.server.requestsTo("common/uploadtoken").size(), 3);
        QCOMPARE(f->api.toasts.texts().count(S::upload_token_error()), 1);
    }

    void itemAddedWhileTokenIsFetchedStartsOnce()
    {
        // The delay keeps the token request open while the second item is added.
        f->tokens.setDelayMs(300);
        const FileItemPtr first = pick(UploadTestFixture::imageBytes("PNG"));
        const FileItemPtr second = pick(UploadTestFixture::imageBytes("PNG", QSize(20, 20)));
        QHash<FileItem*, int> ends;
        // Counts how often each item reaches an end state. The callback refers to a local
        // variable, so it is removed before the test ends.
        const int id = queue().addCallback([&ends](const FileItemPtr& item) {
            if (item->status == FileItem::STATUS_DONE || item->status == FileItem::STATUS_FAILED)
                ++ends[item.get()];
        });
        QVERIFY(queue().addUploadFiles({first}));
        QVERIFY(queue().addUploadFiles({second}));
        QVERIFY(waitIdle());
        queue().removeCallback(id);

        QCOMPARE(f->tokens.callCount(), 1);
        // Two items, two attempts: the item added during the token request must not be started
        // once by its own call and again when the token arrives.
        QCOMPARE(f->storage.uploadAttempts(), 2);
        QCOMPARE(first->status, FileItem::STATUS_DONE);
        QCOMPARE(second->status, FileItem::STATUS_DONE);
        QVERIFY(first->fileKey != second->fileKey);
        QCOMPARE(ends.value(first.get()), 1);
        QCOMPARE(ends.value(second.get()), 1);
    }

    void successLeavesKeyAndCachedImage_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("reencoded");
        QTest::addColumn<bool>("decodable");
        QTest::newRow("PNG becomes JPEG") << UploadTestFixture::imageBytes("PNG") << true << true;
        QTest::newRow("JPEG is re-encoded")
            << UploadTestFixture::imageBytes("JPEG", QSize(64, 48), Qt::red, 100) << true << true;
        QTest::newRow("WebP goes up unchanged") << UploadTestFixture::imageBytes("WEBP") << false << true;
        // The length is given because the bytes contain zeros: 4 + 8 + 4 + 8 = 24. The literal is
        // split after \x18 because the following "f" would otherwise be read as another hex digit.
        QTest::newRow("undecodable goes up unchanged") << QByteArray("\0\0\0\x18"
                                                                     "ftypheic\0\0\0\0mif1heic",
                                                                     24)
                                                       << false << false;
    }

    void successLeavesKeyAndCachedImage()
    {
        QFETCH(QByteArray, source);
        QFETCH(bool, reencoded);
        QFETCH(bool, decodable);
        const FileItemPtr item = pick(source);
        // The path is kept here because a finished item has its own path cleared.
        const QString pickedPath = item->path;
        QVERIFY(queue().addUploadFiles({item}));
        QVERIFY(waitIdle());

        QCOMPARE(item->status, FileItem::STATUS_DONE);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(item->fileKey).hasMatch());
        QCOMPARE(item->path, QString());
        QVERIFY(item->isUrl());
        QCOMPARE(tempCopies(), QStringList());
        // Only the temporary copy is removed; the file the user picked must remain as it was.
        QCOMPARE(readFile(pickedPath), source);

        const QByteArray stored = f->storage.object(item->fileKey);
        if (reencoded) {
            // FF D8 opens every JPEG file. The second check tells a re-encoded JPEG from the
            // source, which starts with the same two bytes.
            QVERIFY(stored.startsWith("\xFF\xD8"));
            QVERIFY(stored != source);
        } else {
            QCOMPARE(stored, source);
        }

        const QString url = f->storage.baseUrl() + item->fileKey + QStringLiteral("!webporigin");
        const auto cached = f->imageCache->cachedFile(url);
        QVERIFY(cached);
        // The cache has to hold the bytes that were uploaded, which for a re-encoded image are not
        // those of the picked file.
        QCOMPARE(readFile(*cached), stored);
        if (decodable)
            QVERIFY(QCoro::waitFor(f->imageCache->getImage(url)).isSuccess());
        else
            QCOMPARE(QCoro::waitFor(f->imageCache->getFile(url)).filePath, cached);
        // Checked after the cache reads above: no download took place, so the image was served
        // from what the upload left behind.
        QCOMPARE(f->storage.getCount(), 0);
    }

    void uploadFailure_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("storage error") << "storage";
        QTest::newRow("token refused by the storage") << "token";
        QTest::newRow("picked file unreadable") << "file";
    }

    void uploadFailure()
    {
        QFETCH(QString, failure);
        FileItemPtr item = pick(UploadTestFixture::imageBytes("PNG"));
        if (failure == QLatin1String("storage"))
            f->storage.failNextUploads(1, 500);
        // The time is fresh, so the queue uses this token without asking for another, and the
        // refusal comes from the storage.
        if (failure == QLatin1String("token"))
            storeToken(QStringLiteral("1"), QStringLiteral("expired-token"), kNowSec);
        if (failure == QLatin1String("file"))
            QVERIFY(QFile::remove(item->path));

        QVERIFY(queue().addUploadFiles({item}));
        QVERIFY(waitIdle());
        QCOMPARE(item->status, FileItem::STATUS_FAILED);
        QCOMPARE(item->fileKey, QString());
        QCOMPARE(item->path, QString());
        QVERIFY(!item->isUrl());
        QCOMPARE(tempCopies(), QStringList());
        QVERIFY(f->storage.uploads().isEmpty());
        // An unreadable file fails before the storage is contacted. The other two cases make
        // exactly one attempt, so a failed upload is not repeated.
        QCOMPARE(f->storage.uploadAttempts(), failure == QLatin1String("file") ? 0 : 1);
        QVERIFY(f->api.toasts.texts().isEmpty());
    }

    void cacheFailureKeepsTheKeyAndRemovesTheCopy()
    {
        // A cache whose folder cannot be made: a file stands where it should be.
        const QString blocker =
            TestEnvironment::newFolder(QStringLiteral("blocked")) + QStringLiteral("/file");
        // With a plain file at this path, the folder "images" below it cannot be created.
        QVERIFY(writeFile(blocker, "x"));
        NetworkImageCache broken(blocker + QStringLiteral("/images"));
        NetworkImageCache::setInstance(&broken);

        const FileItemPtr item = pick(UploadTestFixture::imageBytes("PNG"));
        QVERIFY(queue().addUploadFiles({item}));
        QVERIFY(waitIdle());
        // The fixture's cache is put back before the checks below, because a failed check returns
        // at once and the broken cache is a local object.
        NetworkImageCache::setInstance(f->imageCache.get());

        // The upload itself succeeded, so a cache that cannot store the image does not turn the
        // item into a failure.
        QCOMPARE(item->status, FileItem::STATUS_DONE);
        QVERIFY(f->storage.hasObject(item->fileKey));
        QCOMPARE(item->path, QString());
        QCOMPARE(tempCopies(), QStringList());
        QVERIFY(!broken.cachedFile(f->storage.baseUrl() + item->fileKey + QStringLiteral("!webporigin")));
    }

    void copiesArePrivateAndUnpredictable()
    {
        const QByteArray oldTmp = qgetenv("TMPDIR");
        const QString systemTemp = TestEnvironment::newFolder(QStringLiteral("system-temp"));
        // Qt takes its temporary folder from TMPDIR on Unix, so files put straight into the system
        // folder would show up here.
        qputenv("TMPDIR", systemTemp.toUtf8());
        // A name that follows from the clock time alone, here 17000000004242_zvtmp.jpg. The file
        // must keep its content and remain the only one in that folder.
        const QString plantedName = QString::number(kNowSec) + QStringLiteral("4242_zvtmp.jpg");
        QVERIFY(writeFile(systemTemp + QLatin1Char('/') + plantedName, "planted"));

        const QList<FileItemPtr> items = pickImages(2);
        // Copies are deleted when an upload ends, so the uploads are held to keep both on disk
        // during the checks.
        f->storage.setHoldUploads(true);
        QVERIFY(queue().addUploadFiles(items));
        QTRY_COMPARE(f->storage.heldCount(), 2);

        const QString folder = ImageFileProcess::tempFolder().value_or(QString());
        QVERIFY(!folder.isEmpty());
        QVERIFY(UploadTestFixture::isPrivateFolder(folder));
        QVERIFY(items[0]->path != items[1]->path);
        for (const FileItemPtr& item : items) {
            QCOMPARE(QFileInfo(item->path).absolutePath(), folder);
            QVERIFY(QFileInfo(item->path).fileName().endsWith(QStringLiteral("_zvtmp.jpg")));
            QVERIFY(QFileInfo::exists(item->path));
        }
        QCOMPARE(tempCopies().size(), 2);

        f->storage.setHoldUploads(false);
        f->storage.releaseHeld();
        QVERIFY(waitIdle());
        QCOMPARE(tempCopies(), QStringList());
        QCOMPARE(QDir(systemTemp).entryList(QDir::Files), QStringList{plantedName});
        QCOMPARE(readFile(systemTemp + QLatin1Char('/') + plantedName), QByteArray("planted"));
        // A null value means TMPDIR was not set before, so it is removed again and not left behind
        // as an empty variable.
        if (oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmp);
    }

    void callbacksRunInOrderUntilRemoved()
    {
        QStringList calls;
        const int first = queue().addCallback(
            [&calls](const FileItemPtr& item) { calls << QStringLiteral("a%1").arg(item->status); });
        auto context = std::make_unique<QObject>();
        // Tied to a context object, so that it ends with the object and needs no id.
        queue().addCallback(
            [&calls](const FileItemPtr& item) { calls << QStringLiteral("b%1").arg(item->status); },
            context.get());
        // An empty callback is not registered, and 0 is returned in place of an id.
        QCOMPARE(queue().addCallback({}), 0);

        const FileItemPtr item = pick(UploadTestFixture::imageBytes("PNG"));
        QVERIFY(queue().addUploadFiles({item}));
        QVERIFY(waitIdle());
        QVERIFY(calls.size() >= 4);
        QCOMPARE(calls.mid(calls.size() - 2), (QStringList{"a4", "b4"}));
        // Each report goes to both callbacks before the next one, so the calls form pairs with
        // equal status, such as a2, b2, a4, b4.
        for (int i = 0; i + 1 < calls.size(); i += 2) {
            QVERIFY(calls[i].startsWith('a'));
            QCOMPARE(calls[i + 1].mid(1), calls[i].mid(1));
        }
        QVERIFY(calls.contains(QStringLiteral("a2"))); // a progress report
        QCOMPARE(item->percent, 1.0);

        // Two ways to end a callback: by its id, and by destroying its context. After both,
        // another upload must leave the list empty.
        queue().removeCallback(first);
        context.reset();
        calls.clear();
        QVERIFY(queue().addUploadFiles({pick(UploadTestFixture::imageBytes("PNG"))}));
        QVERIFY(waitIdle());
        QCOMPARE(calls, QStringList());
    }
};

ZV_TEST_MAIN(TestFileUploadProcessor)
#include "tst_file_upload_processor.moc"
