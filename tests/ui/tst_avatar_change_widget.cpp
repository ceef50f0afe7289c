/*
 * Drives the avatar change widget from random draws to a cropped and uploaded photo, with clicks
 * sent to live widgets and uploads answered by a test token service and a test object storage.
 * Before each test init signs a user in, sets the two address hosts and builds a host page. place
 * then puts a widget on that page and routes its change callback into m_reported, which the tests
 * read as the record of what the widget announced. Sheets and pages that the widget opens are
 * found through m_root's window or navigator.
 */
#include "core/deployment_config.h"
#include "core/kv.h"
#include "core/server_host_config.h"
#include "core/shared_functions.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/catcher/start_task.h"
#include "support/test_object_storage.h"
#include "support/page_host.h"
#include "support/recording_image_file_picker.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/top_dialogs.h"
#include "support/upload_test_fixture.h"
#include "server/upload_token_service.h"
#include "ui/account/avatar/avatar_change_widget.h"
#include "ui/account/avatar/random_avatar_generator.h"
#include "ui/image/upload_image_tips_sheet.h"
#include "ui/imagecrop/crop_view.h"
#include "ui/imagecrop/image_crop_page.h"
#include "ui/kit/base_page.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/tips/simple_sheet_confirm_button_widget.h"
#include "ui/kit/zv_button_common.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/namedpages/unavailable_page.h"

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QVBoxLayout>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// Gives the number inside a random avatar address, or -1 for an address of another form, so a
// single range check covers both shape and value: ".../avatar/randv1_12.png" gives 12, an uploaded
// address ending in "!zelvikwebp" gives -1. The pattern is anchored at the end only, so the host
// has to be checked separately.
int randomNumber(const QString& address)
{
    // Static, so the pattern is compiled once although one test calls this 20000 times.
    static const QRegularExpression pattern(QStringLiteral("avatar/randv1_(\\d+)\\.png$"));
    const QRegularExpressionMatch match = pattern.match(address);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Clicks the centre and then drains the pending events, so that work the click queued is done
// before the next check.
void tap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    QCoreApplication::processEvents();
}

} // namespace

class TestAvatarChangeWidget : public QObject
{
    Q_OBJECT

private:
    // Dropped last in cleanup, because the page and its widgets may still use these services while
    // they are torn down.
    std::unique_ptr<UploadTestFixture> m_upload;
    std::unique_ptr<PageHost> m_host;
    // Borrowed pointer, renewed by each init; use it only while m_host is alive.
    QWidget* m_root = nullptr;
    // Addresses in the order they were announced; an empty list means the widget reported no
    // change.
    QStringList m_reported;

    // Takes the options by value because it overwrites onChanged: a callback set by the caller
    // would be lost. The returned widget is a child of m_root, so the caller must not delete it.
    AvatarChangeWidget* place(AvatarChangeWidget::Options options)
    {
        // Has to be set before the widget is built: one placed without an avatar has already
        // reported by the time this method returns.
        options.onChanged = [this](const QString& a) { m_reported << a; };
        auto* widget = new AvatarChangeWidget(std::move(options), m_root);
        m_root->layout()->addWidget(widget);
        widget->show();
        return widget;
    }

private Q_SLOTS:
    void init()
    {
        m_upload = std::make_unique<UploadTestFixture>();
        QVERIFY(m_upload->started);
        AccountManager::instance().resetForTest();
        QVERIFY(AccountManager::instance().onPreLogin(User(UploadTestFixture::kUser), QStringLiteral("login-token")));
        // Random addresses are built on this host and uploaded ones on the avatar host below.
        // Keeping the two different lets a test tell from an address which path produced it.
        ServerHostConfig::updateResHost(QStringLiteral("https://res.example.com/"));
        DeploymentConfig::set(QStringLiteral("avatar_image_host"), QStringLiteral("https://avatar.example.com/"));
        m_root = BasePage::create<UnavailablePage>(QStringLiteral("Host"));
        m_host = std::make_unique<PageHost>(m_root);
        // The test object lives through all tests and data rows, so old reports would upset the
        // size checks.
        m_reported.clear();
    }
    void cleanup()
    {
        // The page goes first, while the account and the upload services it works with still
        // exist.
        m_host.reset();
        AccountManager::instance().resetForTest();
        m_upload.reset();
    }

    // Checks the range on each draw and both of its ends over the whole run. If the draw is even
    // over 748 numbers, the chance of missing a given one in 20000 tries is about e^-26.7, so a
    // missing end points to a wrong bound and not to bad luck.
    void randomAvatarsStayWithinTheSet()
    {
        QSet<int> seen;
        for (int i = 0; i < 20000; ++i) {
            const QString address = RandomAvatarGenerator::getRandomImageKey();
            QVERIFY(address.startsWith(QStringLiteral("https://res.example.com/avatar/randv1_")));
            const int n = randomNumber(address);
            QVERIFY2(n >= 1 && n <= RandomAvatarGenerator::kRandomCount, qPrintable(address));
            seen.insert(n);
        }
        // Seeing both ends shows that the range is inclusive: an exclusive upper bound would leave
        // out 748.
        QVERIFY(seen.contains(1));
        QVERIFY(seen.contains(748));
    }

    void uploadedAddressNeedsAnHttpsHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("address");
        QTest::newRow("https") << "https://avatar.example.com/" << "https://avatar.example.com/k1!zelvikwebp";
        QTest::newRow("https without slash") << "https://avatar.example.com" << "https://avatar.example.com/k1!zelvikwebp";
        QTest::newRow("http") << "http://avatar.example.com/" << "";
        QTest::newRow("no host") << "https:///" << "";
    }
    void uploadedAddressNeedsAnHttpsHost()
    {
        QFETCH(QString, host);
        QFETCH(QString, address);
        DeploymentConfig::set(QStringLiteral("avatar_image_host"), host);
        // value_or turns a missing address into an empty string, so one column can describe both
        // outcomes.
        QCOMPARE(RandomAvatarGenerator::assembleUploadUserAvatar(QStringLiteral("k1")).value_or(QString()), address);
    }

    // Without a starting avatar the widget draws one itself, and a tap on the circle draws again
    // with no dialog and no chips.
    void registrationFormDrawsAtOnce()
    {
        AvatarChangeWidget* widget = place({});
        QCOMPARE(m_reported.size(), 1);
        QVERIFY(randomNumber(m_reported.first()) > 0);
        QCOMPARE(widget->currentAvatar(), m_reported.first());
        QVERIFY(!widget->randomChip());
        tap(widget->circle());
        // The second draw may hit the same number by chance, so the reports are counted instead of
        // comparing the addresses for a difference.
        QCOMPARE(m_reported.size(), 2);
        QVERIFY(!topReactDialog(widget));
        QCOMPARE(widget->currentAvatar(), m_reported.last());
    }

    void accountFormCollapsesAndAsksOnce()
    {
        AvatarChangeWidget* widget = place({.avatar = QStringLiteral("https://avatar.example.com/me!zelvikwebp"),
                                            .showChangeButtons = true,
                                            .startCollapsed = true,
                                            .confirmRandom = true});
        // An avatar that was passed in is not reported back; only a change is.
        QVERIFY(m_reported.isEmpty());
        QVERIFY(widget->isCollapsed());
        QVERIFY(widget->findChild<QLabel*>(QStringLiteral("avatarEditBadge")));
        QVERIFY(!widget->randomChip());
        tap(widget->circle());
        QVERIFY(!widget->isCollapsed());
        QVERIFY(widget->randomChip());
        QVERIFY(widget->photoChip());
        tap(widget->circle());
        QVERIFY(widget->isCollapsed());
        // The circle toggles, so this third tap leaves the widget expanded. It is needed because
        // randomChip() is null while collapsed.
        tap(widget->circle());

        // The first random avatar asks; a cancel changes nothing and is not asked again.
        widget->randomChip()->click();
        ZVDialogReact* dialog = topReactDialog(widget);
        QVERIFY(dialog);
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("avatarCredit")));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!topReactDialog(widget));
        QVERIFY(m_reported.isEmpty());
        widget->randomChip()->click();
        QVERIFY(!topReactDialog(widget));
        QCOMPARE(m_reported.size(), 1);
        QVERIFY(randomNumber(m_reported.first()) > 0);
    }

    // Follows one photo through the rules sheet, picker, crop page, token and storage. The picker
    // is not handed to the widget, so it has to exist before the click and stay in scope until the
    // end.
    void photoUploadReportsTheUploadedAvatar()
    {
        RecordingImageFilePicker picker;
        const QString folder = TestEnvironment::newFolder(QStringLiteral("avatar"));
        const QString source = folder + QStringLiteral("/me.png");
        // Neither square nor small, so the 720 by 720 result below needs both cropping and
        // scaling.
        QImage picture(3000, 2000, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(source));
        picker.nextAnswer.paths = {source};
        AvatarChangeWidget* widget = place({.avatar = QStringLiteral("https://avatar.example.com/old!zelvikwebp"),
                                            .showChangeButtons = true});
        // A precondition: with this key recorded lately the sheet would not open and the wait for
        // it would time out.
        QVERIFY(isExpired(AvatarChangeWidget::kUploadTipsKey, AvatarChangeWidget::kUploadTipsIntervalMs));
        widget->photoChip()->click();
        // The rules come first; confirming them is remembered.
        UploadImageTipsSheet* sheet = nullptr;
        // The assignment sits inside the macro so that the search runs again on each poll until it
        // finds the sheet.
        QTRY_VERIFY((sheet = m_root->window()->findChild<UploadImageTipsSheet*>()) != nullptr);
        QTest::mouseClick(sheet->confirmButton()->button(), Qt::LeftButton);
        QVERIFY(!isExpired(AvatarChangeWidget::kUploadTipsKey, AvatarChangeWidget::kUploadTipsIntervalMs));
        ImageCropPage* crop = nullptr;
        QTRY_VERIFY((crop = qobject_cast<ImageCropPage*>(PageNavigator::of(m_root)->top())) != nullptr);
        QCOMPARE(crop->wantedSize(), QSize(720, 720));
        QTRY_VERIFY(crop->cropView() && crop->isVisible());
        QTRY_VERIFY(crop->saveButton()->isVisible());
        crop->saveButton()->click();
        // The report ends the chain, so the checks on the token, storage and toasts after it need
        // no waiting.
        QTRY_COMPARE(m_reported.size(), 1);
        QCOMPARE(picker.requests.size(), 1);

        QCOMPARE(m_upload->tokens.callCount(), 1);
        QCOMPARE(m_upload->tokens.calls().first().dt, QStringLiteral("2"));
        QCOMPARE(m_upload->tokens.calls().first().uid, UploadTestFixture::kUser);
        QCOMPARE(m_upload->storage.uploads().size(), 1);
        const TestObjectStorage::Upload upload = m_upload->storage.uploads().first();
        // The key chosen for the upload must reappear in the reported address, between the avatar
        // host and the suffix.
        QCOMPARE(upload.key.size(), 32);
        QCOMPARE(m_reported.first(), QStringLiteral("https://avatar.example.com/") + upload.key +
                                         QStringLiteral("!zelvikwebp"));
        QImage uploaded;
        QVERIFY(uploaded.loadFromData(upload.bytes));
        // Allows for rounding in the crop: each side may be 719, 720 or 721.
        QVERIFY(qAbs(uploaded.width() - 720) <= 1 && qAbs(uploaded.height() - 720) <= 1);
        QCOMPARE(widget->currentAvatar(), m_reported.first());
        QVERIFY(!widget->isUploading());
        // The cropped copy went with the upload; the picked picture stays.
        QVERIFY(QFile::exists(source));
        // Compares the whole list, so any further toast, even one for success, fails the test.
        QCOMPARE(m_upload->api.toasts.texts(), QStringList{S::avatar_uploading()});
    }

    // The first two rows stop at the picker, "cancel" stops on the crop page, and the last two get
    // as far as the upload. "none" leaves the picker's answer as it is, with neither a path nor an
    // error.
    void photoUploadEndsQuietly_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("picker cancelled") << "none";
        QTest::newRow("picker error") << "error";
        QTest::newRow("crop cancelled") << "cancel";
        QTest::newRow("token refused") << "token";
        QTest::newRow("storage refused") << "storage";
    }
    void photoUploadEndsQuietly()
    {
        QFETCH(QString, failure);
        recordExpire(AvatarChangeWidget::kUploadTipsKey); // the rules were seen lately: no sheet
        RecordingImageFilePicker picker;
        const QString source = TestEnvironment::newFolder(QStringLiteral("avatarfail")) + QStringLiteral("/me.png");
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(source));
        if (failure == QLatin1String("error"))
            picker.nextAnswer.error = QStringLiteral("no access");
        else if (failure != QLatin1String("none"))
            picker.nextAnswer.paths = {source};
        // Queued before the click, so that the refusal is waiting when the widget asks for its
        // token.
        if (failure == QLatin1String("token"))
            m_upload->api.server.enqueueReply(QStringLiteral("common"), QStringLiteral("uploadtoken"),
                                              ServerReply::error(500, QStringLiteral("no")));
        if (failure == QLatin1String("storage"))
            m_upload->storage.failNextUploads(1);
        const QString before = QStringLiteral("https://avatar.example.com/old!zelvikwebp");
        AvatarChangeWidget* widget = place({.avatar = before, .showChangeButtons = true});
        widget->photoChip()->click();
        QTRY_COMPARE(picker.requests.size(), 1);
        // The crop page opens only for the rows that picked a file; waiting for it in the other
        // two would time out.
        if (failure == QLatin1String("cancel") || failure == QLatin1String("token") ||
            failure == QLatin1String("storage")) {
            ImageCropPage* crop = nullptr;
            QTRY_VERIFY((crop = qobject_cast<ImageCropPage*>(PageNavigator::of(m_root)->top())) != nullptr);
            // Waits until the view has a crop area, so that save() has something to cut.
            QTRY_VERIFY(crop->cropView()->area().has_value());
            if (failure == QLatin1String("cancel"))
                crop->cancel();
            else
                crop->save();
        }
        // The upload starts once the crop has handed its picture over: wait
        // for it to start before waiting for its end.
        if (failure == QLatin1String("token") || failure == QLatin1String("storage"))
            QTRY_VERIFY(m_upload->api.toasts.texts().contains(S::avatar_uploading()));
        if (failure == QLatin1String("storage"))
            QTRY_COMPARE(m_upload->storage.uploadAttempts(), 1);
        QTRY_VERIFY(!widget->isUploading());
        // That nothing was reported cannot be polled for, so a late report gets 50 ms to show up
        // before the list is checked.
        QTest::qWait(50);
        QVERIFY(m_reported.isEmpty());
        QCOMPARE(widget->currentAvatar(), before);
        // Only the picker error is told to the user as a failed pick; the other four rows must not
        // show that toast.
        QCOMPARE(m_upload->api.toasts.texts().contains(S::image_pick_failed()), failure == QLatin1String("error"));
    }
};

ZV_TEST_MAIN(TestAvatarChangeWidget)
#include "tst_avatar_change_widget.moc"
