/*
 * Tests the image panel against a local fixture, from the layout of its cells through picking and
 * uploading to the keys it gives back. Picked files become items of the panel's state, the upload
 * processor sends them to the fixture's storage, and each item's status decides what its thumbnail
 * shows and whether the panel counts as ready. Some tests drive the state or a single thumbnail
 * directly, others a whole panel in a shown window. The processor, the account, the region setting
 * and the hooks are shared by the process, so setup and teardown bracket each test. Teardown has
 * to let running work end before the fixture goes, and tests that look at half-finished uploads
 * hold them in the storage first.
 */
#include "core/core_hooks.h"
#include "core/deployment_config.h"
#include "core/image_host_config.h"
#include "core/kv.h"
#include "core/server_host_config.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/catcher/crash_kit_handler.h"
#include "net/upload/file_upload_processor.h"
#include "net/upload/upload_token_cache.h"
#include "support/recording_image_file_picker.h"
#include "support/recording_url_opener.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "support/upload_test_fixture.h"
#include "ui/image/add_image_cell.h"
#include "ui/image/image_file_picker.h"
#include "ui/image/image_item_widget.h"
#include "ui/image/image_location_sheet.h"
#include "ui/image/image_panel_state.h"
#include "ui/image/image_panel_widget.h"
#include "ui/image/permission_helper.h"
#include "ui/image/upload_image_tips_sheet.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/simple_sheet_confirm_button_widget.h"
#include "ui/kit/zv_button_common.h"
#include "ui/kit/zv_secondary_button.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/sheet/sheet_option_colored_item_widget.h"
#include "ui/kit/sheet/tap_card.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QDir>
#include <QFileDialog>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QLabel>
#include <QPointer>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

using Cells = QList<ImagePanelState::Cell>;
// QTest keeps the values of a data column by metatype, so the list type needs this before it can
// be a column in cellsByCount_data. It has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Cells)

namespace {

// Short names let the expected lists in cellsByCount_data be read as a picture of the panel.
constexpr auto I = ImagePanelState::Cell::Image;
constexpr auto A = ImagePanelState::Cell::Add;
constexpr auto B = ImagePanelState::Cell::Blank;

// Only the key is set, with no path and no status, which the state counts as an image that is
// already stored: nothing is left to upload.
FileItemPtr storedItem(const QString& key)
{
    auto item = std::make_shared<FileItem>();
    item->fileKey = key;
    return item;
}

// Keys are numbered from zero, so the third item is "stored-2"; tests use this to check that
// places are kept.
QList<FileItemPtr> storedItems(int count)
{
    QList<FileItemPtr> items;
    for (int i = 0; i < count; ++i)
        items.append(storedItem(QStringLiteral("stored-%1").arg(i)));
    return items;
}

/// What a row holds, "i" image, "+" add, "_" blank.
QString describeRow(const QList<QWidget*>& row)
{
    QString text;
    for (QWidget* cell : row) {
        // Any widget that is neither an image nor the add cell is written as a blank, so "_" says
        // nothing about the widget's type.
        if (qobject_cast<ImageItemWidget*>(cell))
            text += QLatin1Char('i');
        else if (qobject_cast<AddImageCell*>(cell))
            text += QLatin1Char('+');
        else
            text += QLatin1Char('_');
    }
    return text;
}

// One string for each row, so four images give the two strings "iii" and "i+_".
QStringList describeRows(const ImagePanelWidget& panel)
{
    QStringList rows;
    for (const QList<QWidget*>& row : panel.rows())
        rows.append(describeRow(row));
    return rows;
}

} // namespace

// QTest runs the private slots as tests, using the _data slots as their tables. It calls init and
// cleanup around each table row, not just around each function, so every row starts with a new
// fixture.
class TestImagePanel : public QObject
{
    Q_OBJECT

private:
    // Created first in init and destroyed last in cleanup, because the storage, the image cache
    // and the test server used by the other steps belong to it.
    std::unique_ptr<UploadTestFixture> f;
    // While this exists, picks are answered from nextAnswer and recorded in requests, with no real
    // dialog. A test that wants the desktop dialog has to reset it first.
    std::unique_ptr<RecordingImageFilePicker> picker;
    QString pickedFolder;
    // Not reset in init: QTest uses one object for the whole run, so the number keeps growing and
    // file names do not repeat.
    int pickCount = 0;

    // The first call with the default suffix gives "picked-1.png". If writing fails the path comes
    // back empty, so the caller sees a missing file and not a wrong name.
    QString pickFile(const QByteArray& bytes, const QString& suffix = QStringLiteral("png"))
    {
        const QString path = QStringLiteral("%1/picked-%2.%3").arg(pickedFolder).arg(++pickCount).arg(suffix);
        return writeFile(path, bytes) ? path : QString();
    }

    // The files differ in width and hue: the first is 60x40 with hue 0, the third 62x40 with hue
    // 100. Hue must stay below 360, so the step of 50 allows at most eight files. Two separate
    // calls for one file give pictures of the same size and colour under different names.
    QStringList pickFiles(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << pickFile(
                UploadTestFixture::imageBytes("PNG", QSize(60 + i, 40), QColor::fromHsv(i * 50, 200, 200)));
        return paths;
    }

    // Keeps the event loop running so uploads can move on, for at most 15 seconds. It returns
    // false on a timeout, so callers wrap it in QVERIFY.
    static bool waitIdle()
    {
        return QTest::qWaitFor([] { return imageUploadProcessor().queueSize() == 0; }, 15000);
    }

    /// The panel in a window of the size, shown.
    static std::unique_ptr<QWidget> host(ImagePanelWidget*& panel, ImagePanelWidget::Params params,
                                         QSize window = QSize(1280, 800))
    {
        auto top = std::make_unique<QWidget>();
        // The window has its size before the panel is built, because the cell size is expected to
        // follow the window and not the panel.
        top->resize(window);
        // The window owns the panel. The raw pointer handed out is valid only as long as the
        // caller keeps the returned window.
        panel = new ImagePanelWidget(std::move(params), top.get());
        // No layout manages the panel inside the window, so its size is set by hand; the height is
        // 400 whatever the window's height.
        panel->resize(window.width(), 400);
        top->show();
        return top;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<UploadTestFixture>();
        QVERIFY(f->started);
        // Picking needs a signed-in user: without this, tapping the add cell ends in a toast, as
        // signedOutUserIsToldAndNoDialogOpens shows.
        QVERIFY(AccountManager::instance().onPreLogin(User(UploadTestFixture::kUser),
                                                      QStringLiteral("login-token")));
        picker = std::make_unique<RecordingImageFilePicker>();
        pickedFolder = TestEnvironment::newFolder(QStringLiteral("picked"));
        // A fixed starting value for every test. footerLine and regionCardSwitchesAndCloses
        // replace it with their own before they build a panel.
        ImageHostConfig::setMaybeOverseasForTests(false);
    }

    void cleanup()
    {
        // Holding is switched off before the held uploads are released. The other way round, an
        // upload that starts in between would be held again and waitIdle would time out.
        f->storage.setHoldUploads(false);
        f->storage.releaseHeld();
        imageUploadProcessor().retryWaiting();
        QVERIFY(waitIdle());
        // A failure report may still be on its way to the test server, which goes away with the
        // fixture.
        QVERIFY(QTest::qWaitFor([] { return CrashKitHandler::pendingUploads() == 0; }, 15000));
        // Drops the forced value, so it does not outlast the test.
        ImageHostConfig::setMaybeOverseasForTests(std::nullopt);
        AccountManager::instance().resetForTest();
        picker.reset();
        // The cache must outlive the downloads that thumbnails started.
        QVERIFY(QTest::qWaitFor([this] { return f->imageCache->downloadsInFlight() == 0; }, 15000));
        f.reset();
    }

    void desktopPickerOpensInTheUsersFolders()
    {
        // On platforms that derive the user folders from HOME, this gives the test an empty home
        // where neither folder exists yet.
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        // The check macros and QSKIP return from the function early, so a guard is needed to put
        // HOME back on those paths too.
        const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!pictures.startsWith(home.path()) || !documents.startsWith(home.path()))
            QSKIP("the user folders are not under HOME here");
        const QStringList csv{QStringLiteral("csv"), QStringLiteral("xlsx")};
        // Neither folder made yet: the home folder, never the folder the program was started from.
        QCOMPARE(ImageFilePicker::startFolder(ImagePanelState::kImageExtensions), home.path());
        QCOMPARE(ImageFilePicker::startFolder(csv), home.path());
        // Once the folders exist, tables start in documents. The start for images is checked
        // further down, on the dialog itself.
        QVERIFY(QDir().mkpath(pictures) && QDir().mkpath(documents));
        QCOMPARE(ImageFilePicker::startFolder(csv), documents);

        // The desktop dialog itself, as the image panel opens it.
        picker.reset();
        QWidget window;
        window.resize(800, 600);
        window.show();
        // The task is kept but not awaited: it ends only when the dialog closes, and the test has
        // to go on to find that dialog and reject it.
        QCoro::Task<FilePickResult> picking =
            ImageFilePicker::instance().pickFiles(&window, QStringLiteral("images"), ImagePanelState::kImageExtensions);
        // Becomes null when the dialog is destroyed, which is what the last check waits for.
        QPointer<QFileDialog> dialog;
        QTRY_VERIFY((dialog = window.findChild<QFileDialog*>()));
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link.
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(pictures).canonicalPath());
        // Cancelled: the dialog goes, and the pick ends with nothing.
        dialog->reject();
        QTRY_VERIFY(!dialog);
    }

    void cellsByCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<Cells>("cells");
        // The add cell follows the images while there are fewer than six. Four images are the one
        // case with padding: 4 + 1 = 5 cells, so one blank fills the second row of three. With
        // three images the add cell is alone in its row and gets no blanks, since it is to be
        // centred. Five images and the add cell make exactly six, and six images leave no room for
        // it.
        QTest::newRow("none") << 0 << Cells{A};
        QTest::newRow("one") << 1 << Cells{I, A};
        QTest::newRow("two") << 2 << Cells{I, I, A};
        QTest::newRow("three") << 3 << Cells{I, I, I, A};
        QTest::newRow("four") << 4 << Cells{I, I, I, I, A, B};
        QTest::newRow("five") << 5 << Cells{I, I, I, I, I, A};
        QTest::newRow("six") << 6 << Cells{I, I, I, I, I, I};
    }
    void cellsByCount()
    {
        QFETCH(int, count);
        QFETCH(Cells, cells);
        QCOMPARE(ImagePanelState::cellsFor(count), cells);
    }

    void rowsByCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("footer");
        // The same cells as in cellsByCount_data, cut into rows of three. The hint about the
        // largest count appears from two images on, not just when the panel is full.
        QTest::newRow("empty") << 0 << QStringList{"+"} << QString();
        QTest::newRow("one") << 1 << QStringList{"i+"} << QString();
        QTest::newRow("two") << 2 << QStringList{"ii+"} << S::bill_image_max_count();
        QTest::newRow("three") << 3 << QStringList{"iii", "+"} << S::bill_image_max_count();
        QTest::newRow("four") << 4 << QStringList{"iii", "i+_"} << S::bill_image_max_count();
        QTest::newRow("five") << 5 << QStringList{"iii", "ii+"} << S::bill_image_max_count();
        QTest::newRow("six") << 6 << QStringList{"iii", "iii"} << S::bill_image_max_count();
    }
    void rowsByCount()
    {
        QFETCH(int, count);
        QFETCH(QStringList, rows);
        QFETCH(QString, footer);
        ImagePanelWidget* panel = nullptr;
        // Without the location entry the overseas hint cannot take the footer's place, so the
        // table needs to cover only the count.
        auto top = host(panel, {.images = storedItems(count), .withLocationEntry = false});
        QCOMPARE(describeRows(*panel), rows);
        QCOMPARE(panel->addCell() != nullptr, count < 6);
        // A missing label is read as an empty text, so rows without a footer pass whether or not
        // the panel makes a label.
        QCOMPARE(panel->footerLabel() ? panel->footerLabel()->text() : QString(), footer);
        QCOMPARE(panel->thumbnails().size(), count);
    }

    void lonelyAddCellSitsInTheMiddle()
    {
        ImagePanelWidget* panel = nullptr;
        auto top = host(panel, {.images = storedItems(3), .withLocationEntry = false});
        // Positions are reliable only once the window has been shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(top.get()));
        QWidget* add = panel->addCell();
        QVERIFY(add);
        // The cell's x is relative to its own parent, so its centre is mapped to the panel first.
        // With a panel 1280 wide it must lie between 638 and 642; the two pixels allow for
        // rounding.
        const int centre = add->mapTo(panel, add->rect().center()).x();
        QVERIFY2(std::abs(centre - panel->width() / 2) <= 2, qPrintable(QString::number(centre)));
        // The first row spreads its three cells evenly: equal gaps before, between and after.
        const QList<QWidget*> first = panel->rows().first();
        const int gapBefore = first[0]->x();
        // QRect::right() is the last pixel inside the rectangle, hence the extra one. A cell at x
        // 100 that is 120 wide has its right at 219, and a neighbour at 320 gives 320 - 219 - 1 =
        // 100 free pixels.
        const int gapBetween = first[1]->x() - first[0]->geometry().right() - 1;
        QVERIFY(std::abs(gapBefore - gapBetween) <= 1);
    }

    void cellSizeFollowsTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("corner");
        // The tablet, 820 wide, gets the same cells as the desktop, and the phone, 400 wide, the
        // small ones. The width at which the size changes is not pinned here.
        QTest::newRow("desktop") << QSize(1280, 800) << 120 << 16;
        QTest::newRow("tablet") << QSize(820, 1180) << 120 << 16;
        QTest::newRow("phone") << QSize(400, 860) << 72 << 8;
    }
    void cellSizeFollowsTheWindow()
    {
        QFETCH(QSize, window);
        QFETCH(int, size);
        QFETCH(int, corner);
        ImagePanelWidget* panel = nullptr;
        auto top = host(panel, {.images = storedItems(1), .withLocationEntry = false}, window);
        // The size is asked of the state's helper and then read from the real widgets, so the two
        // cannot drift apart unnoticed.
        QCOMPARE(ImagePanelState::getImageItemSize(panel), size);
        QCOMPARE(ImagePanelState::getImageCorner(panel), corner);
        QCOMPARE(panel->thumbnails().first()->size(), QSize(size, size));
        QCOMPARE(panel->addCell()->size(), QSize(size, size));
    }

    void footerLine_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("withLocationEntry");
        QTest::addColumn<bool>("maybeOverseas");
        QTest::addColumn<QString>("footer");
        // The overseas hint needs both the location entry and a user who may be abroad, and then
        // shows at any count. If either is missing, the rule by count applies: nothing for one
        // image, the hint about the largest count for five.
        QTest::newRow("bill editor abroad, empty") << 0 << true << true << S::bill_image_overseas_hint();
        QTest::newRow("bill editor abroad, five") << 5 << true << true << S::bill_image_overseas_hint();
        QTest::newRow("bill editor at home, five") << 5 << true << false << S::bill_image_max_count();
        QTest::newRow("bill editor at home, one") << 1 << true << false << QString();
        QTest::newRow("other form abroad, five") << 5 << false << true << S::bill_image_max_count();
        QTest::newRow("other form abroad, one") << 1 << false << true << QString();
    }
    void footerLine()
    {
        QFETCH(int, count);
        QFETCH(bool, withLocationEntry);
        QFETCH(bool, maybeOverseas);
        QFETCH(QString, footer);
        // Set before host builds the panel, replacing the value from init.
        ImageHostConfig::setMaybeOverseasForTests(maybeOverseas);
        ImagePanelWidget* panel = nullptr;
        auto top = host(panel, {.images = storedItems(count), .withLocationEntry = withLocationEntry});
        QCOMPARE(panel->footerLabel() ? panel->footerLabel()->text() : QString(), footer);
        // The location entry and the overseas hint go together: one is never shown without the
        // other.
        QCOMPARE(panel->showsLocationEntry(), footer == S::bill_image_overseas_hint());
    }

    void indicator_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QString>("text");
        // The count shows only when the panel is collapsed and holds at least one image, so two
        // images give "2" and the suffix. Expanded, the images can be seen and the text is left
        // out.
        QTest::newRow("none collapsed") << 0 << false << QString();
        QTest::newRow("two collapsed") << 2 << false << QStringLiteral("2") + S::bill_image_count_suffix();
        QTest::newRow("six collapsed") << 6 << false << QStringLiteral("6") + S::bill_image_count_suffix();
        QTest::newRow("six expanded") << 6 << true << QString();
    }
    void indicator()
    {
        QFETCH(int, count);
        QFETCH(bool, expanded);
        QFETCH(QString, text);
        ImagePanelState state(storedItems(count));
        QWidget parent;
        QWidget* indicator = ImagePanelState::buildImageIndicator(&parent, &state, expanded);
        // The label is found by its object name. If that name changes, the two rows that expect a
        // count fail.
        auto* label = indicator->findChild<QLabel*>(QStringLiteral("imageCount"));
        QCOMPARE(label ? label->text() : QString(), text);
        QVERIFY(indicator->findChild<ArrowIndicatorRightWidget*>());
        // No panel yet: no count.
        QWidget* none = ImagePanelState::buildImageIndicator(&parent, nullptr, false);
        QVERIFY(!none->findChild<QLabel*>(QStringLiteral("imageCount")));
    }

    void emptyPanelIsPreparedWithoutKeys()
    {
        ImagePanelState state;
        QVERIFY(state.isImagePrepared());
        // An empty panel gives no list at all, which differs from the empty list given when there
        // are images but none is stored yet; failedUploadBlocksUntilRemoved shows that case.
        QCOMPARE(state.getImageKeys(), std::nullopt);
    }

    void keysInPanelOrder()
    {
        auto byUrl = std::make_shared<FileItem>();
        byUrl->url = QStringLiteral("https://img.example/a.jpg");
        auto waiting = std::make_shared<FileItem>();
        // Just a path, with no key and no address, makes an item that is still to be uploaded, so
        // it alone keeps the state from being ready.
        waiting->path = QStringLiteral("/nowhere/picked.png");
        // Four items give three keys: the waiting one is left out, while the one with an address
        // keeps its place as an empty string.
        ImagePanelState state({storedItem("k1"), byUrl, waiting, storedItem("k2")});
        QVERIFY(!state.isImagePrepared());
        // An item shown by address has no name of its own, but counts as stored.
        QCOMPARE(state.getImageKeys(), QStringList({"k1", "", "k2"}));
        state.removeItem(waiting);
        QVERIFY(state.isImagePrepared());
    }

    void pickingMoreThanFitsAddsOnlyTheFreePlaces()
    {
        ImagePanelWidget* panel = nullptr;
        auto top = host(panel, {.images = storedItems(3), .withLocationEntry = false});
        // Three stored and five picked would make eight. With room for six, the first three picks
        // are taken and the other two dropped.
        picker->nextAnswer.paths = pickFiles(5);
        panel->addCell()->tap();
        // The pick answers through the event loop, so the items are not there yet when tap
        // returns.
        QTRY_COMPARE(panel->state()->fileItems().size(), 6);
        QCOMPARE(picker->requests.size(), 1);
        QCOMPARE(picker->requests.first().groupLabel, QStringLiteral("images"));
        QCOMPARE(picker->requests.first().extensions,
                 QStringList({"jpg", "jpeg", "png", "heif", "heic", "webp"}));
        // Stored images keep their places, and the new ones follow from index 3.
        QCOMPARE(panel->state()->fileItems()[2]->fileKey, QStringLiteral("stored-2"));
        // The upload may or may not have ended by now, so both states are accepted: not yet an
        // address, or an address with the status done.
        QVERIFY(!panel->state()->fileItems()[3]->isUrl() ||
                panel->state()->fileItems()[3]->status == FileItem::STATUS_DONE);
        QCOMPARE(describeRows(*panel), QStringList({"iii", "iii"}));
        QVERIFY(!panel->addCell());
        // The loading dialog is gone once the items are in.
        QTRY_VERIFY(!top->findChild<ModalOverlay*>());
        QTRY_VERIFY(panel->state()->isImagePrepared());
        // The two dropped files must not reach the storage either.
        QCOMPARE(f->storage.uploads().size(), 3);
    }

    void addingIntoAFullPanelAddsNothing()
    {
        ImagePanelState state(storedItems(4));
        // Two places are free, so two of the four files are taken, and the returned list holds
        // just those. Their uploads may still run when the state goes at the end of the test;
        // cleanup waits for them.
        QCOMPARE(state.addPickedFiles(pickFiles(4)).size(), 2);
        QCOMPARE(state.fileItems().size(), 6);
        QCOMPARE(state.addPickedFiles(pickFiles(1)).size(), 0);
        QCOMPARE(state.fileItems().size(), 6);
    }

    void cancelledPickAddsNothing()
    {
        ImagePanelWidget* panel = nullptr;
        auto top = host(panel, {.images = {}, .withLocationEntry = false});
        // An answer with neither paths nor an error stands for a cancelled dialog.
        picker->nextAnswer = {};
        panel->addCell()->tap();
        QTRY_COMPARE(picker->requests.size(), 1);
        // Nothing signals the end of a cancelled pick, so a short wait gives an unwanted item or
        // loading dialog time to appear.
        QTest::qWait(20);
        QVERIFY(panel->state()->fileItems().isEmpty());
        QVERIFY(!top->findChild<ModalOverlay*>());
    }

    void signedOutUserIsToldAndNoDialogOpens()
    {
        // Undoes the sign-in from init before the tap.
        AccountManager::instance().resetForTest();
        ImagePanelWidget* panel = nullptr;
        auto top = host(panel, {.images = {}, .withLocationEntry = false});
        // A file is ready to be picked, so an empty panel at the end shows that the picker was not
        // asked, not that it had nothing to give.
        picker->nextAnswer.paths = pickFiles(1);
        panel->addCell()->tap();
        QTRY_COMPARE(f->api.toasts.texts(), QStringList{S::login_check_not()});
        QVERIFY(picker->requests.isEmpty());
        QVERIFY(panel->state()->fileItems().isEmpty());
    }

    void failingDialogIsReported()
    {
        ImagePanelWidget* panel = nullptr;
        auto top = host(panel, {.images = {}, .withLocationEntry = false});
        // The user sees the general toast, while this text must turn up in the report to the
        // server.
        picker->nextAnswer.error = QStringLiteral("no access to the pictures folder");
        panel->addCell()->tap();
        QTRY_COMPARE(f->api.toasts.texts(), QStringList{S::image_pick_failed()});
        QVERIFY(panel->state()->fileItems().isEmpty());
        // The error text goes to the server's log action.
        auto reported = [this] {
            for (const ServerRequest& request : f->api.server.requests()) {
                if (request.path != QLatin1String("client/log"))
                    continue;
                // The text is looked for in each field, so the test does not depend on the name of
                // the field that carries it.
                for (const auto& field : request.fields) {
                    if (field.second == QLatin1String("no access to the pictures folder"))
                        return true;
                }
            }
            return false;
        };
        // The report goes out separately from the toast and may arrive later, so the check is
        // repeated.
        QTRY_VERIFY(reported());
    }

    void pickFailureWithoutTextIsNotReported()
    {
        // Called without an error text: the user gets the same toast, but nothing is queued for
        // the server.
        onNoImagePermission();
        QCOMPARE(f->api.toasts.texts(), QStringList{S::image_pick_failed()});
        QCOMPARE(CrashKitHandler::pendingUploads(), 0);
    }

    void uploadRulesSheet()
    {
        RecordingUrlOpener opener;
        // The address of the rules page is built from this base, so the expected address below
        // starts with it.
        DeploymentConfig::set(QStringLiteral("help_site_url"), QStringLiteral("https://help.zelvik.com/"));
        QWidget window;
        window.resize(400, 860);
        window.show();
        int confirmed = 0;
        bool closedBeforeConfirm = false;
        // Declared before openSheet is called because the confirm callback captures it by
        // reference and reads it when the button is clicked.
        QPointer<ModalOverlay> sheet;
        sheet = openSheet(&window, [&](QWidget*) {
            return new UploadImageTipsSheet([&] {
                ++confirmed;
                // A sheet that is already gone or marked closed shows that closing came before the
                // callback.
                closedBeforeConfirm = !sheet || sheet->isClosed();
            });
        });
        QVERIFY(sheet);
        auto* tips = sheet->findChild<UploadImageTipsSheet*>();
        QVERIFY(tips);
        QVERIFY(!tips->picture()->pixmap().isNull());
        // The paragraph holds rich text, so the link's label is searched for in its escaped form.
        QVERIFY(tips->paragraph()->text().contains(S::common_see_more().toHtmlEscaped()));

        // A click without a position lands in the middle of the widget, so the paragraph must
        // answer there as well. Opening the page leaves the sheet open.
        QTest::mouseClick(tips->paragraph(), Qt::LeftButton);
        QCOMPARE(opener.opened,
                 QList<QUrl>{QUrl(QStringLiteral("https://help.zelvik.com/other/image_policy.html"))});
        QVERIFY(!sheet->isClosed());

        QTest::mouseClick(tips->confirmButton()->button(), Qt::LeftButton);
        QCOMPARE(confirmed, 1);
        QVERIFY(closedBeforeConfirm);

        // Cancelling is tried on a new sheet, since the first was closed by confirming. The
        // counter must stay at 1.
        QPointer<ModalOverlay> second =
            openSheet(&window, [&](QWidget*) { return new UploadImageTipsSheet([&] { ++confirmed; }); });
        auto* again = second->findChild<UploadImageTipsSheet*>();
        QTest::mouseClick(again->cancelButton(), Qt::LeftButton);
        QVERIFY(!second || second->isClosed());
        QCOMPARE(confirmed, 1);
    }

    void storedAndPickedImagesBecomeReadyTogether()
    {
        ImagePanelWidget* panel = nullptr;
        auto top = host(panel, {.images = {storedItem("stored-name")}, .withLocationEntry = false});
        // Holding the uploads keeps both pictures unfinished, so the states in between can be
        // checked without a race.
        f->storage.setHoldUploads(true);
        const QList<FileItemPtr> added = panel->state()->addPickedFiles(pickFiles(2));
        QCOMPARE(added.size(), 2);
        QTRY_COMPARE(f->storage.heldCount(), 2);
        QVERIFY(!panel->state()->isImagePrepared());
        // Index 0 is the stored image, and indexes 1 and 2 are the picked ones.
        QVERIFY(panel->thumbnails()[1]->showsSpinner());
        QVERIFY(!panel->thumbnails()[0]->showsSpinner());

        // Lets one of the two held uploads end, so the queue goes from 2 to 1. One unfinished
        // image is enough to keep the panel from being ready.
        f->storage.releaseHeld(1);
        QTRY_COMPARE(imageUploadProcessor().queueSize(), 1);
        QVERIFY(!panel->state()->isImagePrepared());
        f->storage.releaseHeld();
        QVERIFY(waitIdle());
        QVERIFY(panel->state()->isImagePrepared());
        const std::optional<QStringList> keys = panel->state()->getImageKeys();
        QVERIFY(keys);
        QCOMPARE(keys->size(), 3);
        QCOMPARE(keys->at(0), QStringLiteral("stored-name"));
        // The keys follow the panel's order and are the ones the uploads wrote into the items.
        QCOMPARE(keys->at(1), added[0]->fileKey);
        QCOMPARE(keys->at(2), added[1]->fileKey);
        // The two pictures differ in size and colour, so their keys must differ as well.
        QVERIFY(!keys->at(1).isEmpty() && keys->at(1) != keys->at(2));
        // The finished thumbnails stop spinning.
        QVERIFY(!panel->thumbnails()[1]->showsSpinner());
        QVERIFY(!panel->thumbnails()[2]->showsSpinner());
    }

    void failedUploadBlocksUntilRemoved()
    {
        ImagePanelWidget* panel = nullptr;
        auto top = host(panel, {.images = {}, .withLocationEntry = false});
        // Only the next upload fails; the picture added later in this test goes through.
        f->storage.failNextUploads(1);
        const QList<FileItemPtr> added = panel->state()->addPickedFiles(pickFiles(1));
        QVERIFY(waitIdle());
        QCOMPARE(added.first()->status, FileItem::STATUS_FAILED);
        QVERIFY(!panel->state()->isImagePrepared());
        // Right after the upload: the picture without a spinner.
        QVERIFY(!panel->thumbnails().first()->showsSpinner());
        QCOMPARE(panel->thumbnails().first()->content(), ImageItemWidget::Content::LocalFile);
        // There is an item but none is stored, so the result is an empty list and not a missing
        // one.
        QCOMPARE(panel->state()->getImageKeys(), QStringList());

        // At the next rebuild, after the clean-up: "Error".
        panel->state()->addPickedFiles(pickFiles(1));
        // Fetched after the addition, because that rebuilds the thumbnails and an earlier pointer
        // might no longer be valid.
        ImageItemWidget* failed = panel->thumbnails().first();
        QCOMPARE(failed->content(), ImageItemWidget::Content::Error);
        QVERIFY(!failed->showsSpinner());
        QVERIFY(waitIdle());
        // The second picture is stored by now, but one failed image still blocks the panel until
        // the user removes it.
        QVERIFY(!panel->state()->isImagePrepared());

        QTest::mouseClick(failed->removeButton(), Qt::LeftButton);
        QCOMPARE(panel->state()->fileItems().size(), 1);
        QVERIFY(panel->state()->isImagePrepared());
        QCOMPARE(describeRows(*panel), QStringList{"i+"});
    }

    void removingWhileUploadingDropsItsLaterReport()
    {
        ImagePanelWidget* panel = nullptr;
        auto top = host(panel, {.images = {}, .withLocationEntry = false});
        f->storage.setHoldUploads(true);
        // One after the other, so the storage holds them in this order.
        const FileItemPtr removed = panel->state()->addPickedFiles(pickFiles(1)).first();
        QTRY_COMPARE(f->storage.heldCount(), 1);
        const FileItemPtr kept = panel->state()->addPickedFiles(pickFiles(1)).first();
        QTRY_COMPARE(f->storage.heldCount(), 2);
        QTest::mouseClick(panel->thumbnails()[0]->removeButton(), Qt::LeftButton);
        QCOMPARE(panel->thumbnails().size(), 1);
        QCOMPARE(panel->thumbnails().first()->item(), kept);
        // Read after the removal, which may itself rebuild thumbnails, so that later changes can
        // be told apart from it.
        const int builds = panel->thumbnails().first()->buildCount();

        // Only the removed image's upload ends: the panel does not change.
        f->storage.releaseHeld(1);
        QTRY_COMPARE(removed->status, FileItem::STATUS_DONE);
        QCOMPARE(kept->status, FileItem::STATUS_UPLOADING);
        QCOMPARE(panel->thumbnails().size(), 1);
        // An unchanged count shows that the late report did not rebuild the thumbnail that stayed.
        QCOMPARE(panel->thumbnails().first()->buildCount(), builds);
        QCOMPARE(panel->state()->fileItems(), QList<FileItemPtr>{kept});
        QVERIFY(!panel->state()->isImagePrepared());
        f->storage.releaseHeld();
        QVERIFY(waitIdle());
        QVERIFY(panel->state()->isImagePrepared());
        QCOMPARE(panel->state()->getImageKeys(), QStringList{kept->fileKey});
    }

    void clearingEmptiesThePanel()
    {
        ImagePanelWidget* panel = nullptr;
        auto top = host(panel, {.images = storedItems(5), .withLocationEntry = false});
        int rebuilds = 0;
        connect(panel->state(), &ImagePanelState::itemsChanged, this, [&rebuilds] { ++rebuilds; });
        panel->state()->clearImages();
        // Clearing five images signals once, not once for each image, so listeners rebuild a
        // single time.
        QCOMPARE(rebuilds, 1);
        QCOMPARE(describeRows(*panel), QStringList{"+"});
        QCOMPARE(panel->state()->getImageKeys(), std::nullopt);
    }

    void thumbnailRebuildsOnlyOnAnotherStatus()
    {
        auto item = std::make_shared<FileItem>();
        item->path = pickFile(UploadTestFixture::imageBytes("PNG", QSize(300, 200)));
        // Built without a panel, and nothing uploads the item. Its status changes only through the
        // refreshState calls below, so the build count can be followed exactly.
        ImageItemWidget thumbnail({.item = item, .width = 72, .height = 72, .corner = 8});
        QCOMPARE(thumbnail.buildCount(), 1);
        QCOMPARE(thumbnail.content(), ImageItemWidget::Content::LocalFile);
        QVERIFY(thumbnail.showsSpinner());
        // Decoded near the cell's pixel width, never at full size.
        QVERIFY(thumbnail.picture().width() < 300);
        // The shorter side must still cover the 72 pixel cell, or the picture would have to be
        // enlarged to fill it. A 300x200 picture reduced to 108x72, for example, meets both
        // checks.
        QVERIFY(std::min(thumbnail.picture().width(), thumbnail.picture().height()) >= 72);

        // The item already has this status and only the progress differs, so nothing is rebuilt.
        // Over the calls below the count goes 1, 1, 2, 2, 3: it grows when the status changes and
        // not when the progress does.
        thumbnail.refreshState(FileItem::STATUS_NONE, 0.5);
        QCOMPARE(thumbnail.buildCount(), 1);
        thumbnail.refreshState(FileItem::STATUS_UPLOADING, 0.1);
        QCOMPARE(thumbnail.buildCount(), 2);
        thumbnail.refreshState(FileItem::STATUS_UPLOADING, 0.9);
        QCOMPARE(thumbnail.buildCount(), 2);
        QVERIFY(thumbnail.showsSpinner());
        thumbnail.refreshState(FileItem::STATUS_DONE, 1);
        QCOMPARE(thumbnail.buildCount(), 3);
        QVERIFY(!thumbnail.showsSpinner());
        QCOMPARE(thumbnail.shownStatus(), FileItem::STATUS_DONE);
    }

    void thumbnailContent_data()
    {
        QTest::addColumn<QString>("kind");
        // The enum is carried as an int, which needs no metatype of its own.
        QTest::addColumn<int>("content");
        QTest::addColumn<bool>("spinner");
        // The kind selects a branch in the test; a word other than "png", "heic" or "stored" would
        // end in the failed branch.
        QTest::newRow("picked png") << "png" << int(ImageItemWidget::Content::LocalFile) << true;
        QTest::newRow("picked heic") << "heic" << int(ImageItemWidget::Content::Placeholder) << true;
        QTest::newRow("stored") << "stored" << int(ImageItemWidget::Content::NetworkImage) << false;
        QTest::newRow("failed") << "failed" << int(ImageItemWidget::Content::Error) << false;
    }
    void thumbnailContent()
    {
        QFETCH(QString, kind);
        QFETCH(int, content);
        QFETCH(bool, spinner);
        auto item = std::make_shared<FileItem>();
        if (kind == QLatin1String("png")) {
            item->path = pickFile(UploadTestFixture::imageBytes("PNG"));
        } else if (kind == QLatin1String("heic")) {
            // The length is given because the bytes begin with zeros, which would otherwise end
            // the string at once: 4 + 8 = 12. The literal is split because the "f" after \x18
            // would be read as another hex digit.
            item->path = pickFile(QByteArray("\0\0\0\x18"
                                             "ftypheic",
                                             12),
                                  QStringLiteral("heic"));
        } else if (kind == QLatin1String("stored")) {
            // The object must be in the storage before the thumbnail is built, as the thumbnail
            // loads it by this key.
            f->storage.putObject(QStringLiteral("abc"),
                                 UploadTestFixture::imageBytes("PNG", QSize(200, 100)));
            item->fileKey = QStringLiteral("abc");
        } else {
            item->status = FileItem::STATUS_FAILED;
        }
        ImageItemWidget thumbnail({.item = item, .width = 120, .height = 120, .corner = 16});
        QCOMPARE(int(thumbnail.content()), content);
        QCOMPARE(thumbnail.showsSpinner(), spinner);
        if (kind == QLatin1String("stored")) {
            // The download ends later, so the picture is waited for. It must not be wider than its
            // 200 pixel source.
            QTRY_VERIFY(!thumbnail.picture().isNull());
            QVERIFY(thumbnail.picture().width() <= 200);
        }
    }

    void heicShowsAPlaceholderAndUploadsItsBytes()
    {
        const QByteArray bytes("\0\0\0\x18"
                               "ftypheic-not-decodable-here",
                               31);
        ImagePanelWidget* panel = nullptr;
        auto top = host(panel, {.images = {}, .withLocationEntry = false});
        // Held so that the placeholder and its spinner can be checked before the upload ends.
        f->storage.setHoldUploads(true);
        panel->state()->addPickedFiles({pickFile(bytes, QStringLiteral("heic"))});
        QCOMPARE(panel->thumbnails().first()->content(), ImageItemWidget::Content::Placeholder);
        QVERIFY(panel->thumbnails().first()->showsSpinner());
        f->storage.setHoldUploads(false);
        f->storage.releaseHeld();
        QVERIFY(waitIdle());
        QCOMPARE(f->storage.uploads().size(), 1);
        // The file is sent as it was picked, byte for byte, even though it cannot be shown.
        QCOMPARE(f->storage.uploads().first().bytes, bytes);
        QVERIFY(panel->state()->isImagePrepared());
    }

    void thumbnailTapAndRemove()
    {
        FileItemPtr item = storedItem("abc");
        FileItemPtr tapped;
        FileItemPtr removed;
        ImageItemWidget thumbnail({.item = item,
                                   .onRemove = [&removed](const FileItemPtr& i) { removed = i; },
                                   .onTap = [&tapped](const FileItemPtr& i) { tapped = i; },
                                   .width = 120,
                                   .height = 120});
        thumbnail.show();
        // The point is at the lower left of the 120x120 cell. The remove button must not reach
        // there, or this click would not count as a tap.
        QTest::mouseClick(&thumbnail, Qt::LeftButton, {}, QPoint(30, 90));
        QCOMPARE(tapped, item);
        QVERIFY(!removed);
        QTest::mouseClick(thumbnail.removeButton(), Qt::LeftButton);
        QCOMPARE(removed, item);
    }

    void regionCardSwitchesAndCloses_data()
    {
        QTest::addColumn<bool>("startOverseas");
        QTest::addColumn<bool>("chooseOverseas");
        // The four rows cover each pairing of start and choice, including choosing the region that
        // is already set.
        QTest::newRow("mainland to overseas") << false << true;
        QTest::newRow("overseas to mainland") << true << false;
        QTest::newRow("overseas again") << true << true;
        QTest::newRow("mainland again") << false << false;
    }
    void regionCardSwitchesAndCloses()
    {
        QFETCH(bool, startOverseas);
        QFETCH(bool, chooseOverseas);
        // Sets the starting region before the hook is installed, so this change is not among the
        // recorded switches.
        ImageHostConfig::updateLocation(startOverseas);
        QStringList switches;
        CoreHooks::locationSwitched = [&switches](const QString& from, const QString& to) {
            switches << from + QStringLiteral("->") + to;
        };
        // Needed for the location entry to show at all; it replaces the value from init.
        ImageHostConfig::setMaybeOverseasForTests(true);
        ImagePanelWidget* panel = nullptr;
        auto top = host(panel, {.images = {}, .withLocationEntry = true});
        QVERIFY(panel->showsLocationEntry());
        QTest::mouseClick(panel->footerLabel(), Qt::LeftButton);
        auto* sheet = top->findChild<ImageLocationSheet*>();
        QVERIFY(sheet);
        QPointer<ModalOverlay> overlay = ModalOverlay::enclosing(sheet);
        QVERIFY(overlay);
        // A mark that does not exist and one that is hidden both count as not chosen. Visibility
        // is asked relative to the sheet, so it does not depend on the window being on screen.
        QCOMPARE(sheet->chinaOption()->checkMark() != nullptr &&
                     sheet->chinaOption()->checkMark()->isVisibleTo(sheet),
                 !startOverseas);
        QCOMPARE(sheet->overseasOption()->checkMark() != nullptr &&
                     sheet->overseasOption()->checkMark()->isVisibleTo(sheet),
                 startOverseas);

        SheetOptionColoredItemWidget* card = chooseOverseas ? sheet->overseasOption() : sheet->chinaOption();
        card->card()->tap();
        // The overlay may close a moment after the tap and may be deleted, so either outcome ends
        // the wait.
        QTRY_VERIFY(!overlay || overlay->isClosed());
        QCOMPARE(KV::getSysString(QStringLiteral("client_location_mark")),
                 chooseOverseas ? QStringLiteral("xp") : QString());
        QCOMPARE(ImageHostConfig::isOverseas(), chooseOverseas);
        const QString from = startOverseas ? QStringLiteral("xp") : QString();
        const QString to = chooseOverseas ? QStringLiteral("xp") : QString();
        // The hook runs exactly once, even when the region stays the same: "overseas again"
        // records "xp->xp", and "mainland to overseas" records "->xp".
        QCOMPARE(switches, QStringList{from + QStringLiteral("->") + to});
    }

    void nextUploadUsesTheTokenOfTheChosenRegion()
    {
        ImageHostConfig::updateLocation(false);
        ImageLocationSheet sheet;
        // The sheet is used without a panel or overlay here; the tap has already stored the new
        // region when it returns.
        sheet.overseasOption()->card()->tap();
        QCOMPARE(KV::getSysString(QStringLiteral("client_location_mark")), QStringLiteral("xp"));
        // The region switch points the client at the region's server; here that is the test server.
        ServerHostConfig::updateSelectHost(f->api.server.baseUrl());

        ImagePanelState state;
        state.addPickedFiles(pickFiles(1));
        QVERIFY(waitIdle());
        QVERIFY(state.isImagePrepared());
        // One picture needs one token, and it is asked for with the region chosen just before.
        QCOMPARE(f->tokens.callCount(), 1);
        QCOMPARE(f->tokens.calls().first().location, QStringLiteral("xp"));
        // The token is cached under a key that includes the region mark, and the entry without the
        // mark stays empty, so tokens of the two regions do not mix.
        QVERIFY(!KV::getSysString(UploadTokenCache::tokenKey(QStringLiteral("1xp")), true).isEmpty());
        QVERIFY(KV::getSysString(UploadTokenCache::tokenKey(QStringLiteral("1")), true).isEmpty());
    }
};

// The .moc file is included after this because the class with Q_OBJECT is declared in a .cpp file,
// and its generated code needs the full class definition.
ZV_TEST_MAIN(TestImagePanel)
#include "tst_image_panel.moc"
