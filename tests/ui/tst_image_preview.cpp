/*
 * Drives the image preview through real widgets: a page is pushed on a navigator, then clicked,
 * dragged or zoomed with synthetic events, and the resulting index, view state, load log, toasts
 * and saved file are compared. Images come in two kinds: stored items carry a key and load through
 * the fixture's storage, local items carry a path. Loading, paging and saving finish on the event
 * loop, so their results are polled with the QTRY macros, while a plain check right after a call
 * tests an immediate effect. Address, file name and elapsed-time rules are tested without a page.
 */
#include "core/image_host_config.h"
#include "model/bill.h"
#include "net/catcher/start_task.h"
#include "net/image/network_image_cache.h"
#include "support/fake_clock.h"
#include "support/recording_save_file_dialog.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "support/upload_test_fixture.h"
#include "ui/image/image_load_log_widget.h"
#include "ui/image/image_preview_page.h"
#include "ui/image/image_preview_state.h"
#include "ui/image/image_preview_viewer.h"
#include "ui/image/preview_image_view.h"
#include "ui/image/preview_thumbnail.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/page_navigator.h"
#include "i18n/s.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QWheelEvent>

using namespace zv;
using namespace zv::test;

namespace {

// 2026-12-14 20:30:05 in Shanghai.
constexpr qint64 kNowMs = 1797251405000;

// Sets nothing but the key, so the address has to be built from it. The object itself is not
// stored here: a test that needs the load to succeed calls storeImage() with the same key before
// it opens the page.
FileItemPtr storedItem(const QString& key)
{
    auto item = std::make_shared<FileItem>();
    item->fileKey = key;
    return item;
}

/// Runs the task from the event loop and marks when it has ended.
QCoro::Task<void> runAndMark(QCoro::Task<void> task, std::shared_ptr<bool> done)
{
    // The flag is shared and not a reference, because the coroutine can outlive a test that gave
    // up waiting and would then write to a dead local. It is set only after the task has returned;
    // if the task throws, it stays false and the test times out.
    co_await std::move(task);
    *done = true;
}

// An item as it stands during an upload: it has a path to show from disk but no key, so the page
// offers no save action for it.
FileItemPtr localItem(const QString& path)
{
    auto item = std::make_shared<FileItem>();
    item->path = path;
    item->status = FileItem::STATUS_UPLOADING;
    return item;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and once per row for those
// with a _data function, so the members below are rebuilt for every row.
class TestImagePreview : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<UploadTestFixture> f;
    // Fixes the time used for suggested file names and for the load log's duration; elapsedText()
    // moves it by hand.
    std::unique_ptr<FakeClock> clock;
    // Takes the place of the real save dialog: it answers with nextChoice, which a test sets
    // before saving, and keeps the names it was offered in suggestedNames.
    std::unique_ptr<RecordingSaveFileDialog> saveDialog;
    QString folder;

    /// A window with a page stack and the preview pushed on it.
    struct Host
    {
        std::unique_ptr<PageNavigator> navigator;
        // A guarded pointer, because closing the preview deletes it; clickClosesThePage() relies
        // on this turning null.
        QPointer<ImagePreviewPage> page;
    };

    // The window size decides the thumbnail size: the default of 1280 by 800 gives 48 pixels, the
    // 400 by 860 of phoneStripIsSmaller() gives 36.
    static Host open(const QList<FileItemPtr>& images, int index, QSize window = QSize(1280, 800))
    {
        Host host;
        // The plain widget is the root page and counts in depth(), so a navigator with the preview
        // open has a depth of 2.
        host.navigator = std::make_unique<PageNavigator>(new QWidget);
        host.navigator->resize(window);
        host.navigator->show();
        host.page = BasePage::create<ImagePreviewPage>(images, index);
        host.navigator->push(host.page);
        // Let the layouts place the page before the test clicks on it.
        QTest::qWait(20);
        return host;
    }

    // Stores the picture under the bare key, although the page asks for it with a suffix such as
    // !webporigin. The exact bytes are returned so that a saved file can be compared with them.
    QByteArray storeImage(const QString& key, QSize size = QSize(80, 60))
    {
        const QByteArray bytes = UploadTestFixture::imageBytes("JPEG", size, Qt::darkMagenta, 73);
        f->storage.putObject(key, bytes);
        return bytes;
    }

    // The path is returned only when the file was written; a failed write gives an empty path and
    // so an item with nothing local to show.
    QString localFile(const QString& name)
    {
        const QString path = folder + QLatin1Char('/') + name;
        return writeFile(path, UploadTestFixture::imageBytes("PNG", QSize(90, 50))) ? path : QString();
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<UploadTestFixture>();
        QVERIFY(f->started);
        clock = std::make_unique<FakeClock>(kNowMs);
        saveDialog = std::make_unique<RecordingSaveFileDialog>();
        folder = TestEnvironment::newFolder(QStringLiteral("preview"));
    }

    // If the downloads do not end in time, QVERIFY returns before the fixture is reset, so it is
    // not destroyed under a running download; the next init() replaces it.
    void cleanup()
    {
        saveDialog.reset();
        clock.reset();
        // The cache must outlive the downloads that thumbnails started.
        QVERIFY(QTest::qWaitFor([this] { return f->imageCache->downloadsInFlight() == 0; }, 15000));
        f.reset();
    }

    // For rows with a key, the expected column holds only the part after the image host, which the
    // test puts in front. A given address wins even when the small image is asked for, and with
    // neither address nor key the result is empty, without a host.
    void buildImageUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("small");
        QTest::addColumn<QString>("expected");
        QTest::newRow("address wins") << "https://cdn.example/x.jpg"
                                      << "k1" << true << "https://cdn.example/x.jpg";
        QTest::newRow("key, full size") << ""
                                        << "k1" << false << "k1!webporigin";
        QTest::newRow("key, small") << ""
                                    << "k1" << true << "k1!webpsmall240";
        QTest::newRow("neither") << ""
                                 << "" << false << "";
    }
    void buildImageUrl()
    {
        QFETCH(QString, url);
        QFETCH(QString, key);
        QFETCH(bool, small);
        QFETCH(QString, expected);
        FileItem item;
        item.url = url;
        item.fileKey = key;
        // Stored names are served by the image host of the region.
        if (url.isEmpty() && !key.isEmpty())
            expected = ImageHostConfig::getImageHost() + expected;
        QCOMPARE(ImagePreviewState::buildImageUrl(item, small), expected);
    }

    // The name carries the date and the whole seconds since the epoch. 1797251405000 ms gives
    // 1797251405, and 900 ms later the division still gives 1797251405, where rounding would give
    // 1797251406. The date is also the same in UTC, where this moment is 12:30:05.
    void suggestedName()
    {
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(kNowMs);
        QCOMPARE(ImagePreviewState::suggestedFileName(now),
                 QStringLiteral("Zelvik_2026-12-14-1797251405.jpg"));
        // Later in the same second: the same name.
        QCOMPARE(ImagePreviewState::suggestedFileName(now.addMSecs(900)),
                 QStringLiteral("Zelvik_2026-12-14-1797251405.jpg"));
    }

    // Opens at the last of three images, so that a page which ignored the index and started at the
    // first would fail. The strip mixes stored and local items to cover both sources of a
    // thumbnail.
    void opensAtTheTappedImageWithItsThumbnailFramed()
    {
        storeImage(QStringLiteral("k0"));
        storeImage(QStringLiteral("k2"));
        Host host = open({storedItem("k0"), localItem(localFile("one.png")), storedItem("k2")}, 2);
        ImagePreviewPage* page = host.page;
        QCOMPARE(page->state()->currentIndex(), 2);
        QCOMPARE(page->viewer()->currentPage(), 2);
        QVERIFY(page->viewer()->currentView()->isVisible());
        QCOMPARE(page->thumbnails().size(), 3);
        QList<bool> current;
        for (PreviewThumbnail* t : page->thumbnails())
            current << t->isCurrent();
        QCOMPARE(current, QList<bool>({false, false, true}));
        QCOMPARE(page->thumbnailSize(), 48);
        QCOMPARE(page->thumbnails().first()->size(), QSize(48, 48));
        // Stored thumbnails use the small image.
        QCOMPARE(page->thumbnails()[0]->imageUrl(), *Bill::getImageUrls(QStringLiteral("k0"), true));
        // Polled because the picture of a stored item has to be downloaded first; the local one
        // below is read from disk and needs no wait of its own.
        QTRY_VERIFY(page->thumbnails()[0]->hasPicture());
        QVERIFY(page->thumbnails()[1]->hasPicture());
        QTRY_COMPARE(page->viewer()->currentView()->state(), PreviewImageView::State::Loaded);
    }

    // Nothing is stored under these keys, so the loads fail; the strip's layout must not depend on
    // them.
    void phoneStripIsSmaller()
    {
        Host host = open({storedItem("a"), storedItem("b")}, 0, QSize(400, 860));
        QCOMPARE(host.page->thumbnailSize(), 36);
        QCOMPARE(host.page->thumbnails().first()->size(), QSize(36, 36));
    }

    // The list is empty and does not hold a single entry, so code that indexes thumbnails() needs
    // at least two images.
    void singleImageHasNoStrip()
    {
        Host host = open({storedItem("a")}, 0);
        QVERIFY(host.page->thumbnails().isEmpty());
    }

    // Walks from a local image to a stored one and back, so the save action has to appear and go
    // away again with the current index, and the frame on the thumbnails has to move with it.
    void saveOnlyForStoredImages()
    {
        storeImage(QStringLiteral("k1"));
        Host host = open({localItem(localFile("one.png")), storedItem("k1")}, 0);
        ImagePreviewPage* page = host.page;
        QCOMPARE(page->viewer()->currentView()->state(), PreviewImageView::State::Local);
        QVERIFY(!page->saveAction());
        QTest::keyClick(page->viewer(), Qt::Key_Right);
        QTRY_COMPARE(page->state()->currentIndex(), 1);
        QVERIFY(page->saveAction());
        QCOMPARE(page->thumbnails()[1]->isCurrent(), true);
        QCOMPARE(page->thumbnails()[0]->isCurrent(), false);
        QTest::keyClick(page->viewer(), Qt::Key_Left);
        QTRY_COMPARE(page->state()->currentIndex(), 0);
        QVERIFY(!page->saveAction());
    }

    // A click on a thumbnail starts an animation, and the index follows only when it ends: right
    // after the click the viewer is animating while currentIndex() is still 0.
    void thumbnailMovesTheViewer()
    {
        Host host = open({storedItem("a"), storedItem("b"), storedItem("c")}, 0);
        ImagePreviewPage* page = host.page;
        QSignalSpy changes(page->viewer(), &ImagePreviewViewer::pageChanged);
        // The current one does nothing.
        QTest::mouseClick(page->thumbnails()[0], Qt::LeftButton);
        QVERIFY(!page->viewer()->isAnimating());
        QTest::mouseClick(page->thumbnails()[2], Qt::LeftButton);
        QVERIFY(page->viewer()->isAnimating());
        QCOMPARE(page->state()->currentIndex(), 0);
        QTRY_COMPARE(page->state()->currentIndex(), 2);
        // One signal in all: the click on the current thumbnail sent none, and passing page 1 on
        // the way from 0 to 2 does not count as a change.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(page->viewer()->position(), 2.0);
        QVERIFY(page->thumbnails()[2]->isCurrent());
    }

    // The pointer moves 400 pixels to the left, about 0.31 of a page when the viewer fills the
    // 1280 pixel window, so the 0.2 below leaves room for a start threshold. The release must
    // still settle on page 1, although less than half a page was dragged.
    void draggingSwipes()
    {
        Host host = open({storedItem("a"), storedItem("b")}, 0);
        ImagePreviewViewer* viewer = host.page->viewer();
        const int y = viewer->height() / 2;
        QTest::mousePress(viewer, Qt::LeftButton, {}, QPoint(900, y));
        // Built by hand so that the move carries the pressed left button, which tells a drag from
        // a hover.
        QMouseEvent move(QEvent::MouseMove, QPointF(500, y), viewer->mapToGlobal(QPointF(500, y)),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewer, &move);
        QVERIFY(viewer->position() > 0.2);
        QTest::mouseRelease(viewer, Qt::LeftButton, {}, QPoint(500, y));
        QTRY_COMPARE(host.page->state()->currentIndex(), 1);
    }

    // The scale stays between 1.0 and 4.0. Twenty more steps in have to end exactly at 4.0, and
    // twice as many steps out exactly at 1.0, so both ends are clamped and not overshot.
    void wheelZoomsWithinLimits()
    {
        Host host = open({localItem(localFile("one.png"))}, 0);
        ImagePreviewViewer* viewer = host.page->viewer();
        const QPointF at(200, 200);
        auto wheel = [&](int delta) {
            QWheelEvent event(at, viewer->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(viewer, &event);
        };
        wheel(120);
        QVERIFY(viewer->currentView()->scale() > 1.0);
        for (int i = 0; i < 20; ++i)
            wheel(120);
        QCOMPARE(viewer->currentView()->scale(), 4.0);
        for (int i = 0; i < 40; ++i)
            wheel(-120);
        QCOMPARE(viewer->currentView()->scale(), 1.0);
    }

    // The close is polled because a single click can only be told from the first half of a double
    // click after a while.
    void clickClosesThePage()
    {
        Host host = open({storedItem("a")}, 0);
        QCOMPARE(host.navigator->depth(), 2);
        QTest::mouseClick(host.page->viewer(), Qt::LeftButton, {}, QPoint(300, 300));
        QTRY_COMPARE(host.navigator->depth(), 1);
        // Leaving the stack is not enough: the page must also be deleted, which may happen an
        // event loop pass later.
        QTRY_VERIFY(!host.page);
    }

    // Waits for the Loaded state before the double click, because the entries and the duration
    // compared below belong to a finished load.
    void doubleClickShowsTheLoadLog()
    {
        const QByteArray bytes = storeImage(QStringLiteral("big"), QSize(900, 700));
        Host host = open({storedItem("big")}, 0);
        PreviewImageView* view = host.page->viewer()->currentView();
        QTRY_COMPARE(view->state(), PreviewImageView::State::Loaded);
        QVERIFY(view->loadLog());
        QVERIFY(!view->loadLog()->progress().isEmpty());

        QTest::mouseDClick(host.page->viewer(), Qt::LeftButton, {}, QPoint(300, 300));
        // Searched from the window, since the dialog need not be a child of the preview page.
        auto* log = host.navigator->window()->findChild<ImageLoadLogWidget*>();
        QVERIFY(log);
        QCOMPARE(log->hostLabel()->text(), QStringLiteral("Host: ") + ImageHostConfig::getImageHost());
        QCOMPARE(log->progressLabels().size(), view->loadLog()->progress().size());
        QCOMPARE(log->progressLabels().first()->text(), view->loadLog()->progress().first().toString());
        QCOMPARE(log->titleLabel()->text(), S::image_load_log_title());
        QVERIFY(log->subtitleLabel());
        // Only the prefix and the unit are checked here; the number between them is covered by
        // elapsedText().
        QVERIFY(log->subtitleLabel()->text().startsWith(S::image_load_time_prefix()));
        QVERIFY(log->subtitleLabel()->text().endsWith(QStringLiteral("ms")));
        // The double click does not also close the page.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // The wait before this check outlasts the double-click interval, so a close still pending
        // from the first click would have run by now. Checked sooner, the depth would be 2 either
        // way.
        QCOMPARE(host.navigator->depth(), 2);
        Q_UNUSED(bytes)
    }

    // A local image is not downloaded, so it has no host, no progress entries and no duration. The
    // clear button has nothing to clear then, and a click on it must leave the dialog open.
    void localImageLogHasOnlyTheTitle()
    {
        Host host = open({localItem(localFile("one.png"))}, 0);
        DialogOverlay* dialog = host.page->openLoadLog();
        auto* log = dialog->findChild<ImageLoadLogWidget*>();
        QVERIFY(log);
        QCOMPARE(log->hostLabel()->text(), QStringLiteral("Host: "));
        QVERIFY(log->progressLabels().isEmpty());
        QVERIFY(!log->subtitleLabel());
        QTest::mouseClick(log->clearButton(), Qt::LeftButton);
        QVERIFY(!dialog->isClosed());
    }

    // Builds the widget without a page around it. The clear button has to remove the file cached
    // under the log's own address and run the callback once.
    void clearCacheRemovesTheFile()
    {
        const QString url = *Bill::getImageUrls(QStringLiteral("k"), false);
        QVERIFY(f->imageCache->putBytes(url, UploadTestFixture::imageBytes("PNG")));
        QVERIFY(f->imageCache->cachedFile(url));
        auto log = std::make_shared<ImageLoadLog>(ImageHostConfig::getImageHost(), url);
        // The total comes first and the received count second, so (100, 40) is shown as 40.00%
        // with download 40 and total 100.
        log->addProgress(100, 40);
        log->addProgress(100, 100);
        int cleared = 0;
        ImageLoadLogWidget widget(log, [&cleared] { ++cleared; });
        QCOMPARE(widget.progressLabels().size(), 2);
        QCOMPARE(widget.progressLabels()[0]->text(),
                 QStringLiteral("percent=40.00%; download: 40; total: 100"));
        QTest::mouseClick(widget.clearButton(), Qt::LeftButton);
        QCOMPARE(cleared, 1);
        QVERIFY(!f->imageCache->cachedFile(url));
    }

    // There is a text only for a finished load: a null log and one whose total is still unknown
    // both give an empty string.
    void elapsedText()
    {
        QCOMPARE(ImageLoadLogWidget::elapsedText(nullptr), QString());
        ImageLoadLog running(QStringLiteral("h"), QStringLiteral("u"));
        running.addProgress(std::nullopt, 10);
        QCOMPARE(ImageLoadLogWidget::elapsedText(&running), QString());
        ImageLoadLog done(QStringLiteral("h"), QStringLiteral("u"));
        // The clock moves between the construction of the log and its completing entry, so the
        // measured time is exactly 250 ms.
        clock->advanceMs(250);
        done.addProgress(10, 10);
        QCOMPARE(ImageLoadLogWidget::elapsedText(&done),
                 S::image_load_time_prefix() + QStringLiteral("250ms"));
    }

    // No object exists under the key, so the download itself fails. The message is the heading, a
    // blank line and a reason; the size check only asks that some reason follows, not how it is
    // worded.
    void failedLoadShowsTheError()
    {
        Host host = open({storedItem("missing"), storedItem("x")}, 0);
        PreviewImageView* view = host.page->viewer()->currentView();
        QTRY_COMPARE(view->state(), PreviewImageView::State::Failed);
        QVERIFY(view->messageLabel()->text().startsWith(QStringLiteral("Load Error!\n\n")));
        QVERIFY(view->messageLabel()->text().size() > QStringLiteral("Load Error!\n\n").size());
        // The rest of the page still works.
        QCOMPARE(host.page->thumbnails().size(), 2);
    }

    // Here the download succeeds and the decoding fails, so there is no transport error to add and
    // the message is the heading alone.
    void undecodableImageShowsOnlyTheError()
    {
        f->storage.putObject(QStringLiteral("junk"), QByteArray("not an image at all"));
        Host host = open({storedItem("junk")}, 0);
        PreviewImageView* view = host.page->viewer()->currentView();
        QTRY_COMPARE(view->state(), PreviewImageView::State::Failed);
        QCOMPARE(view->messageLabel()->text(), QStringLiteral("Load Error!"));
    }

    // With no address, key or path there is nothing to load, so the view settles in its own None
    // state and does not count as a failed load.
    void neitherLocalNorStoredShowsNone()
    {
        auto failed = std::make_shared<FileItem>();
        failed->status = FileItem::STATUS_FAILED;
        Host host = open({failed}, 0);
        QCOMPARE(host.page->viewer()->currentView()->state(), PreviewImageView::State::None);
        QCOMPARE(host.page->viewer()->currentView()->messageLabel()->text(), QStringLiteral("NONE"));
        QVERIFY(!host.page->saveAction());
    }

    // The dialog's answer has to be set before the click. Comparing the file with the stored bytes
    // shows that the downloaded data is written as it came and is not encoded again.
    void savingWritesTheCachedBytes()
    {
        const QByteArray bytes = storeImage(QStringLiteral("k1"));
        Host host = open({storedItem("k1")}, 0);
        const QString target = folder + QStringLiteral("/saved.jpg");
        saveDialog->nextChoice.path = target;
        QTest::mouseClick(qobject_cast<QAbstractButton*>(host.page->saveAction()), Qt::LeftButton);
        QTRY_COMPARE(f->api.toasts.texts(), QStringList{S::image_saved()});
        QCOMPARE(readFile(target), bytes);
        QCOMPARE(saveDialog->suggestedNames, QStringList{QStringLiteral("Zelvik_2026-12-14-1797251405.jpg")});
        QTRY_VERIFY(!host.navigator->findChild<LoadingDialog*>());
    }

    // The bytes are put only in the cache and nothing in storage, so a download could not succeed,
    // and a get count of 0 shows that none was tried. WEBP bytes under a .jpg name are written
    // unchanged.
    void savingAnImageAlreadyCachedSkipsTheDownload()
    {
        const QString url = *Bill::getImageUrls(QStringLiteral("seeded"), false);
        const QByteArray bytes = UploadTestFixture::imageBytes("WEBP", QSize(30, 30));
        QVERIFY(f->imageCache->putBytes(url, bytes));
        ImagePreviewState state({storedItem("seeded")}, 0);
        saveDialog->nextChoice.path = folder + QStringLiteral("/seeded.jpg");
        QWidget context;
        auto done = std::make_shared<bool>(false);
        // The state and the context widget are locals that the running task uses, so the test has
        // to wait for the flag before it leaves.
        startTask(runAndMark(state._saveImage(&context), done));
        QTRY_VERIFY(*done);
        QCOMPARE(readFile(folder + QStringLiteral("/seeded.jpg")), bytes);
        QCOMPARE(f->storage.getCount(), 0);
    }

    // The last column counts opened dialogs and thereby fixes the order of the steps: the image is
    // fetched before the user is asked for a place, so a missing image or address gives 0 dialogs.
    // Cancelling is no error and shows no toast.
    void savingOutcomes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("cancelled") << "k1"
                                   << "cancel" << QStringList() << 1;
        QTest::newRow("dialog error") << "k1"
                                      << "error" << QStringList{S::image_save_failed()} << 1;
        QTest::newRow("unwritable place") << "k1"
                                          << "bad path" << QStringList{S::image_save_failed()} << 1;
        QTest::newRow("download fails") << "missing"
                                        << "ok" << QStringList{S::image_save_failed()} << 0;
        QTest::newRow("no address") << ""
                                    << "ok" << QStringList{QStringLiteral("Image url is empty")} << 0;
    }
    void savingOutcomes()
    {
        QFETCH(QString, key);
        QFETCH(QString, choice);
        QFETCH(QStringList, toasts);
        QFETCH(int, dialogs);
        storeImage(QStringLiteral("k1"));
        const QString target = folder + QStringLiteral("/out.jpg");
        // A cancelled dialog is a choice with neither path nor error, while an error is reported
        // beside the path. The bad path lies in a folder that does not exist, so there the write
        // is what fails.
        if (choice == QLatin1String("cancel"))
            saveDialog->nextChoice = {};
        else if (choice == QLatin1String("error"))
            saveDialog->nextChoice.error = QStringLiteral("no display");
        else if (choice == QLatin1String("bad path"))
            saveDialog->nextChoice.path = folder + QStringLiteral("/no/such/folder/out.jpg");
        else
            saveDialog->nextChoice.path = target;
        QWidget window;
        window.resize(800, 600);
        window.show();
        ImagePreviewState state({storedItem(key)}, 0);
        auto done = std::make_shared<bool>(false);
        startTask(runAndMark(state._saveImage(&window), done));
        QTRY_VERIFY(*done);
        QCOMPARE(f->api.toasts.texts(), toasts);
        QCOMPARE(saveDialog->suggestedNames.size(), dialogs);
        // Holds for every row, since the two that set this path fail before anything is written.
        QVERIFY(!QFile::exists(target));
        QTRY_VERIFY(!window.findChild<LoadingDialog*>());
    }
};

ZV_TEST_MAIN(TestImagePreview)
#include "tst_image_preview.moc"
