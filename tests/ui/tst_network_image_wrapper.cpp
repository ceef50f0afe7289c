/*
 * Checks the image box that draws an asset, a network SVG or a network bitmap, and a glyph or
 * letter badge when there is no image. The fixture supplies a storage that counts requests and an
 * image cache that tells how many downloads are running. Boxes get addresses under the storage's
 * base URL, and their downloads end through the event loop, so tests wait before they look at
 * pixels. Keys that were not put in the storage lead to the fallback drawing.
 */
#include "support/test_main.h"
#include "support/upload_test_fixture.h"
#include "ui/kit/display/network_image_wrapper.h"

#include <QSet>
#include <QSignalSpy>

using namespace zv;
using namespace zv::test;

class TestNetworkImageWrapper : public QObject
{
    Q_OBJECT

private:
    // Made anew for each test function and data row, since the request counts below are compared
    // with exact numbers.
    std::unique_ptr<UploadTestFixture> f;

    // Base and key are joined with nothing in between, so keys are given without a leading slash.
    QString urlOf(const QString& key) const { return f->storage.baseUrl() + key; }

    // Draws into a transparent image and leaves out the window background by passing DrawChildren
    // alone. A pixel that the box doesn't paint keeps alpha 0, which is how the tests tell painted
    // from unpainted.
    static QImage rendered(QWidget& widget)
    {
        QImage image(widget.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<UploadTestFixture>();
        // When a check in init() fails, QTest skips the test function, so no test runs on storage
        // that did not start.
        QVERIFY(f->started);
    }
    void cleanup()
    {
        // A download can outlive the box that asked for it. Waiting here lets the running ones end
        // while the cache and the storage still exist.
        QTRY_COMPARE(f->imageCache->downloadsInFlight(), 0);
        f.reset();
    }

    void kinds_data();
    void kinds();
    void assetLoadsWithoutARequest();
    void twoBoxesOfOneAddressShareOneDownload();
    void networkSvgIsDrawn();
    void imageCoversTheBox();
    void boxGoneBeforeTheDownloadEnds();
    void missingImageShowsThePictureGlyph();
    void fallbackNamesTheSubject_data();
    void fallbackNamesTheSubject();
    void bankBadgeShowsItsLetterInItsColour();
};

void TestNetworkImageWrapper::kinds_data()
{
    QTest::addColumn<QString>("url");
    // The enum travels as int, which QTest can store and print in a failure message without
    // further help.
    QTest::addColumn<int>("kind");
    using K = NetworkImageWrapper::Kind;
    QTest::newRow("asset svg") << "assets/icons/ic_empty_list.svg" << int(K::Asset);
    QTest::newRow("asset png") << "assets/icons/x.png" << int(K::Asset);
    QTest::newRow("network svg") << "https://res.example.com/icons/food.svg" << int(K::NetworkSvg);
    QTest::newRow("network png") << "https://res.example.com/icons/food.png" << int(K::NetworkImage);
    // The query counts as well: the path ends in .png, but the address as a whole ends in .svg,
    // and that makes it an SVG.
    QTest::newRow("svg in the query") << "https://res.example.com/a.png?x=.svg" << int(K::NetworkSvg);
}

void TestNetworkImageWrapper::kinds()
{
    QFETCH(QString, url);
    QFETCH(int, kind);
    QCOMPARE(int(NetworkImageWrapper::kindOf(url)), kind);
}

void TestNetworkImageWrapper::assetLoadsWithoutARequest()
{
    NetworkImageWrapper box(QStringLiteral("assets/icons/ic_checkbox_on.svg"), 36, 36);
    // There is no wait before this check: an asset is loaded by the time the constructor returns.
    QVERIFY(box.isLoaded());
    QCOMPARE(box.size(), QSize(36, 36));
    // Drawn: the middle of the box takes the picture's fill.
    QVERIFY(qAlpha(rendered(box).pixel(18, 18)) > 0);

    // The address alone settles the kind, so an asset that can't be loaded stays an asset and must
    // not turn into a network request.
    NetworkImageWrapper missing(QStringLiteral("assets/x.svg"), 36, 36);
    QCOMPARE(missing.kind(), NetworkImageWrapper::Kind::Asset);
    QVERIFY(!missing.isLoaded());
    // A request would need the event loop to reach the storage, so some time has to pass before a
    // count of zero proves anything.
    QTest::qWait(50);
    QCOMPARE(f->storage.getCount(), 0);
    QCOMPARE(f->imageCache->downloadsInFlight(), 0);
}

void TestNetworkImageWrapper::twoBoxesOfOneAddressShareOneDownload()
{
    f->storage.putObject(QStringLiteral("a.png"), UploadTestFixture::imageBytes("PNG"));
    NetworkImageWrapper first(urlOf(QStringLiteral("a.png")), 40, 40);
    // The event loop hasn't run since the first box was made, so the second has to join a download
    // that is not finished. Two separate downloads would make the count 2.
    NetworkImageWrapper second(urlOf(QStringLiteral("a.png")), 40, 40);
    QTRY_VERIFY(first.isLoaded() && second.isLoaded());
    QCOMPARE(f->storage.getCount(), 1);

    // A later box finds the image kept in memory at once.
    NetworkImageWrapper third(urlOf(QStringLiteral("a.png")), 40, 40);
    QVERIFY(third.isLoaded());
    QCOMPARE(f->storage.getCount(), 1);
}

void TestNetworkImageWrapper::networkSvgIsDrawn()
{
    f->storage.putObject(QStringLiteral("food.svg"),
                         QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                           "<rect width='10' height='10' fill='#ff0000'/></svg>"));
    // The square picture has to fill a box that isn't square. Fitted inside, it would be 20 by 20
    // with 5 empty pixels on the left and right, and both (1, 1) and (28, 18) would miss it.
    NetworkImageWrapper box(urlOf(QStringLiteral("food.svg")), 30, 20);
    QCOMPARE(box.kind(), NetworkImageWrapper::Kind::NetworkSvg);
    // Connecting after construction is early enough, because the download can't end before wait()
    // runs the event loop.
    QSignalSpy loaded(&box, &NetworkImageWrapper::loaded);
    QVERIFY(loaded.wait(5000));
    const QImage image = rendered(box);
    QCOMPARE(QColor(image.pixel(1, 1)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(28, 18)), QColor(Qt::red));
}

void TestNetworkImageWrapper::imageCoversTheBox()
{
    // A wide image in a tall box: the box is filled to its corners.
    f->storage.putObject(QStringLiteral("wide.png"),
                         UploadTestFixture::imageBytes("PNG", QSize(80, 20), Qt::blue));
    // Covering scales 80 by 20 up three times to 240 by 60 and cuts off the sides. Fitting would
    // scale it down to 30 by 7.5 and leave all four corners empty.
    NetworkImageWrapper box(urlOf(QStringLiteral("wide.png")), 30, 60);
    QTRY_VERIFY(box.isLoaded());
    const QImage image = rendered(box);
    for (const QPoint& p : {QPoint(0, 0), QPoint(29, 0), QPoint(0, 59), QPoint(29, 59)})
        QCOMPARE(QColor(image.pixel(p)), QColor(Qt::blue));
}

void TestNetworkImageWrapper::boxGoneBeforeTheDownloadEnds()
{
    f->storage.putObject(QStringLiteral("b.png"), UploadTestFixture::imageBytes("PNG"));
    auto box = std::make_unique<NetworkImageWrapper>(urlOf(QStringLiteral("b.png")), 40, 40);
    // The box goes before the event loop has run. Its request is still sent, as the count of 1
    // shows, and the end of the download must cope without a receiver.
    box.reset();
    QTRY_COMPARE(f->imageCache->downloadsInFlight(), 0);
    QCOMPARE(f->storage.getCount(), 1);
}

void TestNetworkImageWrapper::missingImageShowsThePictureGlyph()
{
    NetworkImageWrapper box(urlOf(QStringLiteral("none.png")), 40, 40);
    // Waits for the request first, so that zero downloads in flight means finished and not yet to
    // begin.
    QTRY_COMPARE(f->storage.getCount(), 1);
    QTRY_COMPARE(f->imageCache->downloadsInFlight(), 0);
    QVERIFY(!box.isLoaded());
    // No hole where the icon should be: a tinted disc with a glyph in it,
    // and nothing drawn in the corners outside the disc.
    const QImage image = rendered(box);
    QVERIFY(qAlpha(image.pixel(20, 20)) > 0);
    // Gathers the distinct colours of the painted pixels; an area in one flat colour would leave a
    // single entry.
    QSet<QRgb> solid;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                solid.insert(image.pixel(x, y));
    QVERIFY(solid.size() > 1);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

// The glyph is picked from words in the file name. A folder in front and a style suffix after the
// extension don't get in the way, and a name without a known word gives the picture glyph.
void TestNetworkImageWrapper::fallbackNamesTheSubject_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("a device") << QStringLiteral("app/logindevice_win.svg") << int(KitIcon::Kind::Desktop);
    QTest::newRow("a rule") << QStringLiteral("app/bx_money_substract.svg") << int(KitIcon::Kind::Subtract);
    QTest::newRow("with a style suffix")
        << QStringLiteral("ic_book_new.svg!small") << int(KitIcon::Kind::Book);
    QTest::newRow("unknown: the picture glyph") << QStringLiteral("photo.png") << int(KitIcon::Kind::Picture);
}

void TestNetworkImageWrapper::fallbackNamesTheSubject()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    NetworkImageWrapper box(urlOf(name), 40, 40);
    // The glyph is already chosen from the address here, before the download has failed.
    QCOMPARE(int(box.fallbackIcon()), kind);
    QTRY_COMPARE(f->imageCache->downloadsInFlight(), 0);
    QVERIFY(!box.isLoaded());
    // The subject's glyph is drawn, not the picture glyph: the two renders differ.
    NetworkImageWrapper plain(urlOf(QStringLiteral("photo.png")), 40, 40);
    QTRY_COMPARE(f->imageCache->downloadsInFlight(), 0);
    // Equality is expected just for the Picture row, where both boxes have the same address. For
    // the Desktop row the right side is false, so the two renders have to differ.
    QCOMPARE(rendered(box) == rendered(plain), kind == int(KitIcon::Kind::Picture));
}

void TestNetworkImageWrapper::bankBadgeShowsItsLetterInItsColour()
{
    NetworkImageWrapper box(urlOf(QStringLiteral("logo.png")), 40, 40);
    // Leading spaces are skipped, so the letter is the first character after them.
    box.setFallbackBadge(QStringLiteral("  招商银行"), QColor(0xD7, 0x00, 0x0F));
    QCOMPARE(box.fallbackLetter(), QStringLiteral("招"));
    QTRY_COMPARE(f->imageCache->downloadsInFlight(), 0);
    const QImage image = rendered(box);
    // The disc in the bank's colour, the letter in white on it.
    QCOMPARE(QColor(image.pixel(6, 20)).rgb(), QColor(0xD7, 0x00, 0x0F).rgb());
    // Searches the middle 24 by 24 pixels for one that is almost white. The disc's own colour has
    // a lightness of about 107, so only the letter can get above 230.
    bool white = false;
    for (int y = 8; y < 32 && !white; ++y)
        for (int x = 8; x < 32 && !white; ++x)
            white = QColor(image.pixel(x, y)).lightness() > 230;
    QVERIFY(white);
    NetworkImageWrapper blank(urlOf(QStringLiteral("logo2.png")), 40, 40);
    // Spaces and a dash hold no letter, so the result is empty and not "-".
    blank.setFallbackBadge(QStringLiteral(" - "), Qt::red);
    QVERIFY(blank.fallbackLetter().isEmpty());
}

ZV_TEST_MAIN(TestNetworkImageWrapper)
#include "tst_network_image_wrapper.moc"
