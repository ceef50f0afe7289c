/*
 * Pushes real crop pages over a host page, works them by click, key and mouse, and checks the
 * file, toast or empty result that follows. The source pictures have three coloured bands, so the
 * colour of a pixel in the cut tells which part of the picture it came from. A page answers
 * through the callback set in push(): m_result holds a file path after a save, an invalid QVariant
 * after a cancel, and nothing while the page stays open. The crop area exists only after layout,
 * so cases that depend on it poll area() first.
 */
#include "i18n/s.h"
#include "net/catcher/crash_kit_handler.h"
#include "support/api_test_fixture.h"
#include "support/page_host.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "ui/imagecrop/crop_view.h"
#include "ui/imagecrop/image_crop_page.h"
#include "ui/imagecrop/image_cropper.h"
#include "ui/kit/base_page.h"
#include "ui/kit/page_navigator.h"
#include "ui/namedpages/unavailable_page.h"

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

/// A picture whose left third is red, middle third green, right third blue.
QString writePicture(const QString& folder, QSize size, const char* format = "PNG")
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    const int third = size.width() / 3;
    p.fillRect(0, 0, third, size.height(), Qt::red);
    // The middle band takes the rounding remainder: a width of 3000 gives three bands of 1000,
    // while 3001 would give 1000, 1001 and 1000.
    p.fillRect(third, 0, size.width() - 2 * third, size.height(), Qt::green);
    p.fillRect(size.width() - third, 0, third, size.height(), Qt::blue);
    p.end();
    // The name depends on the format alone, so a second picture of the same format in the same
    // folder replaces the first.
    const QString path = folder + QStringLiteral("/picture.") + QString::fromLatin1(format).toLower();
    image.save(path, format);
    return path;
}

/// Whether two colours differ by at most a little per channel (the result is a JPEG file).
bool near(QColor actual, QColor expected)
{
    // Against pure green (0, 255, 0), a pixel of (8, 247, 8) still passes and (9, 247, 8) does
    // not.
    constexpr int kSlack = 8;
    return qAbs(actual.red() - expected.red()) <= kSlack && qAbs(actual.green() - expected.green()) <= kSlack &&
           qAbs(actual.blue() - expected.blue()) <= kSlack;
}

} // namespace

class TestImageCropPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApiTestFixture> m_api; // answers the crash reports of failed crops
    std::unique_ptr<PageHost> m_host;
    QWidget* m_root = nullptr;
    QString m_folder;
    // Two levels of empty: no value means that the page has not answered, while a held but invalid
    // QVariant means that it closed without a picture.
    std::optional<QVariant> m_result;

    ImageCropPage* push(const QString& path, int w, int h)
    {
        auto* page = BasePage::create<ImageCropPage>(path, w, h);
        PageNavigator::of(m_root)->push(page, [this](const QVariant& r) { m_result = r; });
        return page;
    }

private Q_SLOTS:
    void init()
    {
        m_api = std::make_unique<ApiTestFixture>();
        QVERIFY(m_api->started);
        // Failed crops post to client/log; this gives those reports a good answer.
        m_api->server.setReply(QStringLiteral("client"), QStringLiteral("log"), ServerReply::ok());
        m_root = BasePage::create<UnavailablePage>(QStringLiteral("Host"));
        m_host = std::make_unique<PageHost>(m_root);
        m_folder = TestEnvironment::newFolder(QStringLiteral("crop"));
        m_result.reset();
    }
    void cleanup()
    {
        // Pages go first, while the server that receives their reports is still up.
        m_host.reset();
        // A crash report still on its way would fail against the next test's server.
        QTRY_COMPARE(CrashKitHandler::pendingUploads(), 0);
        m_api.reset();
    }

    void cropComesOutAtTheWantedSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("zoom");
        QTest::newRow("avatar") << 720 << 720 << 1.0;
        QTest::newRow("avatar zoomed") << 720 << 720 << 2.0;
        QTest::newRow("cover") << 1080 << 871 << 1.0;
        QTest::newRow("cover zoomed") << 1080 << 871 << 1.5;
    }
    void cropComesOutAtTheWantedSize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, zoom);
        const QString source = writePicture(m_folder, QSize(3000, 2000));
        ImageCropPage* page = push(source, width, height);
        QTRY_VERIFY(page->cropView()->area().has_value());
        const QRectF frame = page->cropView()->frameRect();
        // The frame keeps the proportions of the wanted size, 1.0 for the avatar and about 1.24
        // for the cover, whatever size it has on screen.
        QVERIFY(qAbs(frame.width() / frame.height() - double(width) / height) < 0.01);
        page->cropView()->zoomBy(zoom);
        page->saveButton()->click();
        QTRY_VERIFY(m_result.has_value());
        const QString file = m_result->toString();
        QVERIFY(!file.isEmpty());
        QVERIFY(file != source);
        QImageReader reader(file);
        const QSize size = reader.size();
        // Allows one pixel of rounding on each side, since the area is fractional and the file has
        // whole pixels.
        QVERIFY2(qAbs(size.width() - width) <= 1 && qAbs(size.height() - height) <= 1,
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        // The frame starts over the middle of the picture.
        const QImage cut = reader.read();
        // The picture's centre, x = 1500 of 3000, lies in the green band from 1000 to 2000.
        // Zooming keeps that centre, so the zoomed rows expect green as well.
        QVERIFY2(near(cut.pixel(cut.width() / 2, cut.height() / 2), Qt::green),
                 qPrintable(QColor(cut.pixel(cut.width() / 2, cut.height() / 2)).name()));
        // Cropping writes a new file and must leave the source at its full size.
        QVERIFY(QImage(source).size() == QSize(3000, 2000));
        QVERIFY(m_api->toasts.texts().isEmpty());
        QFile::remove(file);
    }

    void draggingMovesTheArea()
    {
        ImageCropPage* page = push(writePicture(m_folder, QSize(3000, 2000)), 720, 720);
        CropView* view = page->cropView();
        QTRY_VERIFY(view->area().has_value());
        QTest::mousePress(view, Qt::LeftButton, {}, view->rect().center());
        QVERIFY(view->isDragging());
        // 2000 pixels is far more than the picture can travel, so the move has to be clamped and
        // the area's left edge ends at 0.
        QTest::mouseMove(view, view->rect().center() + QPoint(2000, 0));
        QTest::mouseRelease(view, Qt::LeftButton, {}, view->rect().center() + QPoint(2000, 0));
        QVERIFY(!view->isDragging());
        // Dragged as far right as it goes: the frame now sits over the left edge.
        QVERIFY(qAbs(view->area()->x()) < 1e-6);
        page->save();
        QTRY_VERIFY(m_result.has_value());
        const QImage cut(m_result->toString());
        // Sampled ten pixels in from the left, clear of the very edge; red there proves that the
        // saved file follows the dragged area and not the starting one.
        QVERIFY2(near(cut.pixel(10, cut.height() / 2), Qt::red), qPrintable(QColor(cut.pixel(10, cut.height() / 2)).name()));
        QFile::remove(m_result->toString());
    }

    void zoomStaysWithinTwice()
    {
        ImageCropPage* page = push(writePicture(m_folder, QSize(300, 200)), 720, 720);
        QTRY_VERIFY(page->cropView()->area().has_value());
        page->cropView()->zoomBy(10);
        // zoomBy() multiplies the current zoom and clamps the product: 1 times 10 stops at
        // kMaxZoom, and the later factor of 0.01 stops at 1.0.
        QCOMPARE(page->cropView()->zoom(), CropView::kMaxZoom);
        QTest::keyClick(page->cropView(), Qt::Key_Minus);
        QVERIFY(page->cropView()->zoom() < CropView::kMaxZoom);
        page->cropView()->zoomBy(0.01);
        QCOMPARE(page->cropView()->zoom(), 1.0);
    }

    void saveBeforeLayoutToastsAndStays()
    {
        auto* page = BasePage::create<ImageCropPage>(writePicture(m_folder, QSize(3000, 2000)), 720, 720);
        // The page is never pushed, so no navigator owns it and the case must. Without being shown
        // it gets no layout, which keeps area() empty.
        std::unique_ptr<ImageCropPage> owner(page);
        QVERIFY(!page->cropView()->area().has_value());
        QVERIFY(!page->cropToFile().has_value());
        // The toast is raised within cropToFile(), so it can be checked without waiting; the
        // report travels over the network and is polled below.
        QCOMPARE(m_api->toasts.texts(), QStringList{S::crop_image_failed()});
        // The failure goes to the server's log action, marked as a crop error.
        const auto reported = [this] {
            for (const ServerRequest& request : m_api->server.requestsTo(QStringLiteral("client/log"))) {
                for (const auto& field : request.fields) {
                    // Matches on the start of a field's value whatever the field is called, as the
                    // rest of the message may vary.
                    if (field.second.startsWith(QLatin1String("CropImage Error:")))
                        return true;
                }
            }
            return false;
        };
        QTRY_VERIFY(reported());
    }

    void unreadablePictureToastsAndStays()
    {
        const QString path = m_folder + QStringLiteral("/broken.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        ImageCropPage* page = push(path, 720, 720);
        // Runs the event loop so that the page has a chance to load and lay out before the save is
        // tried.
        QTest::qWait(20);
        page->save();
        QCOMPARE(m_api->toasts.texts(), QStringList{S::crop_image_failed()});
        // A failed save leaves the page on top and its callback uncalled, so the user can still
        // cancel.
        QCOMPARE(PageNavigator::of(m_root)->top(), page);
        QVERIFY(!m_result.has_value());
    }

    void cancelAndEscapeGiveNothing()
    {
        ImageCropPage* page = push(writePicture(m_folder, QSize(300, 200)), 720, 720);
        page->cancelButton()->click();
        QTRY_VERIFY(m_result.has_value());
        QVERIFY(!m_result->isValid());
        // Needed before the second round: the value left by the button would satisfy the next wait
        // at once and hide an Escape that does nothing.
        m_result.reset();
        page = push(writePicture(m_folder, QSize(300, 200)), 720, 720);
        // The key goes to the crop view, not to the page, so this also covers Escape while the
        // view has the focus.
        QTest::keyClick(page->cropView(), Qt::Key_Escape);
        QTRY_VERIFY(m_result.has_value());
        QVERIFY(!m_result->isValid());
    }

    void samplingNeverEnlarges()
    {
        QString error;
        // Must be read before the next writePicture() call, which overwrites the same file.
        const QImage small = ImageCropper::sample(writePicture(m_folder, QSize(300, 200)), 2160, 1742, &error);
        QCOMPARE(small.size(), QSize(300, 200));
        const QImage big = ImageCropper::sample(writePicture(m_folder, QSize(3000, 2000)), 2160, 1742, &error);
        // Scaled to cover the wanted size: the ratios are 2160 / 3000 = 0.72 and 1742 / 2000 =
        // 0.871. The larger one wins, giving 3000 * 0.871 = 2613 by 1742.
        QCOMPARE(big.size(), QSize(2613, 1742));
        // The rectangle is in fractions of the picture. Starting at 0.5 with a width of 0.6 it
        // ends at 1.1, past the right edge, so cut() returns a null image and fills in the error.
        QVERIFY(ImageCropper::cut(big, QRectF(0.5, 0, 0.6, 1), &error).isNull());
        QVERIFY(!error.isEmpty());
    }
};

ZV_TEST_MAIN(TestImageCropPage)
#include "tst_image_crop_page.moc"
