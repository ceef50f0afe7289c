/*
 * Uploads files through the object storage client to a storage run by the test itself, then
 * compares the caller's result with what that storage recorded. Before each test init() builds a
 * new fixture and writes the file to send, so objects and attempt counts start from nothing.
 * QCoro::waitFor() blocks until an upload coroutine has finished, which lets the checks after it
 * read final values.
 */
#include "core/image_host_config.h"
#include "net/storage/http_object_storage_client.h"
#include "support/test_main.h"
#include "support/upload_test_fixture.h"

#include <QFile>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

class TestObjectStorageClient : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<UploadTestFixture> f;
    QString file;
    QByteArray bytes;

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<UploadTestFixture>();
        QVERIFY(f->started);
        file = TestEnvironment::newFolder(QStringLiteral("put")) + QStringLiteral("/photo.jpg");
        bytes = QByteArray(300 * 1024, 'p');
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // All 307,200 bytes must be accepted here, since a later test compares the stored object
        // with bytes. The QFile closes when init() returns, which flushes the data before an
        // upload opens the file.
        QCOMPARE(out.write(bytes), qint64(bytes.size()));
    }
    void cleanup() { f.reset(); }

    void putStoresTheFileUnderTheKey()
    {
        const QString token = f->storage.issueToken(QStringLiteral("user"));
        QList<double> progress;
        const ObjectPutResult result = QCoro::waitFor(HttpObjectStorageClient().putFile(
            file, QStringLiteral("k-1"), token, [&progress](double fraction) { progress << fraction; }));

        QVERIFY2(result.isSuccess(), qPrintable(result.error));
        QCOMPARE(result.key, std::optional<QString>(QStringLiteral("k-1")));
        QCOMPARE(f->storage.object("k-1"), bytes);
        QCOMPARE(f->storage.uploads().first().token, token);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last(), 1.0);
        // A fraction may repeat but must not fall: 0.5, 0.5, 1.0 passes and 0.5, 0.4 fails.
        for (int i = 1; i < progress.size(); ++i)
            QVERIFY(progress[i] >= progress[i - 1]);
    }

    void failuresGiveNoKey_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("attempts");
        QTest::newRow("token the storage never issued") << "token" << 1;
        QTest::newRow("storage error") << "storage" << 1;
        // Zero attempts means the missing file is noticed before the storage is contacted. The 1
        // in the other rows also shows that a failed upload is not tried again.
        QTest::newRow("file missing") << "file" << 0;
    }

    void failuresGiveNoKey()
    {
        QFETCH(QString, failure);
        QFETCH(int, attempts);
        // Each row starts from a valid token and a readable file and then spoils one thing, so the
        // failure has a single cause.
        QString token = f->storage.issueToken(QStringLiteral("user"));
        if (failure == QLatin1String("token"))
            token = QStringLiteral("forged-token");
        if (failure == QLatin1String("storage"))
            f->storage.failNextUploads(1, 503);
        if (failure == QLatin1String("file"))
            QVERIFY(QFile::remove(file));

        const ObjectPutResult result =
            QCoro::waitFor(HttpObjectStorageClient().putFile(file, QStringLiteral("k-2"), token, {}));
        QVERIFY(!result.isSuccess());
        QVERIFY(!result.error.isEmpty());
        // Error text may end up in front of users or in logs, so it must not carry the upload
        // token.
        QVERIFY(!result.error.contains(token));
        QVERIFY(!f->storage.hasObject("k-2"));
        QCOMPARE(f->storage.uploadAttempts(), attempts);
    }

    void overseasRegionUsesItsUploadHost()
    {
        ObjectStorage overseas;
        QVERIFY(overseas.start());
        DeploymentConfig::set(QStringLiteral("upload_host_overseas"), overseas.baseUrl());
        ImageHostConfig::updateLocation(true);

        const ObjectPutResult result = QCoro::waitFor(HttpObjectStorageClient().putFile(
            file, QStringLiteral("k-3"), overseas.issueToken(QStringLiteral("user")), {}));
        QVERIFY2(result.isSuccess(), qPrintable(result.error));
        QVERIFY(overseas.hasObject("k-3"));
        // The fixture's own storage is still running, so zero attempts there shows that the region
        // chose the host.
        QCOMPARE(f->storage.uploadAttempts(), 0);
    }
};

ZV_TEST_MAIN(TestObjectStorageClient)
#include "tst_object_storage_client.moc"
