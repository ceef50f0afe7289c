/*
 * Exercises the main window from its first size to a saved screenshot, using real MainWindow
 * objects on top of a temporary store. init() gives each test row an empty key-value folder, a new
 * AppState and a new database, so sizes, themes and settings saved by one row never reach the
 * next. The fakes for displays and window look are locals declared ahead of the window: they take
 * effect without being passed along, and they outlive the window that uses them. Values a window
 * reads while it is built must be saved before its constructor runs.
 */
#include "app/home_window_listener.h"
#include "app/main_window.h"
#include "app/window_setup.h"
#include "core/app_state.h"
#include "core/kv.h"
#include "core/local_auth_kit.h"
#include "core/toast.h"
#include "i18n/s.h"
#include "support/fake_display_list.h"
#include "support/recording_window_look.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/kit/fps_overlay.h"
#include "ui/kit/toast_overlay.h"
#include "ui/root/main_app.h"
#include "ui/theme/theme_helper.h"

#include <QScreen>
#include <limits>

using namespace zv;
using namespace zv::test;

namespace {

// Builds a display from its visible size; the full size defaults to the same width and 40 more in
// height, so work(1920, 1040) is a 1920x1080 display. The difference lets a row notice when the
// full height is used by mistake. Zero stands for "take the default".
DisplayInfo work(int w, int h, int fullW = 0, int fullH = 0)
{
    return DisplayInfo{QSize(fullW ? fullW : w, fullH ? fullH : h + 40), QSize(w, h)};
}

} // namespace

// Lets the list serve as a column type for addColumn() and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope.
Q_DECLARE_METATYPE(QList<zv::DisplayInfo>)

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppState> state;
    // The home of a shown window reads its month.
    std::unique_ptr<TempDatabase> db;

private Q_SLOTS:
    // Runs before each data row. The store moves to its new folder first, so that the cache and
    // the AppState made after it can't pick up values from the previous one.
    void init()
    {
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("window")));
        LocalAuthKit::resetCache();
        state = std::make_unique<AppState>();
        db = std::make_unique<TempDatabase>(QStringLiteral("window"));
    }
    void cleanup()
    {
        state.reset();
        db.reset();
        // platformIsDark is shared by the whole process and windowLookFollowsTheTheme() replaces
        // it. Restoring it here also covers a test that returned early on a failed check.
        ThemeHelper::resetPlatformIsDark();
    }

    // An invalid QVariant means that nothing was saved for that axis. The rows pin the order of
    // the steps: saved or default size, then the display bound, then the minimum of 400x500.
    void windowSize_data()
    {
        QTest::addColumn<QList<DisplayInfo>>("displays");
        QTest::addColumn<QVariant>("rememberedW");
        QTest::addColumn<QVariant>("rememberedH");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("first start") << QList<DisplayInfo>{work(1920, 1040)} << QVariant() << QVariant()
                                     << QSize(1200, 700);
        QTest::newRow("too large for the display") << QList<DisplayInfo>{work(1920, 1040)} << QVariant(2500.0)
                                                   << QVariant(1600.0) << QSize(1920, 1040);
        // The bound is the smallest value per axis: min(2560, 1280) = 1280 and min(1400, 1024) =
        // 1024, so 1500x1200 shrinks on both.
        QTest::newRow("both axes from the smaller display")
            << QList<DisplayInfo>{work(2560, 1400), work(1280, 1024)} << QVariant(1500.0) << QVariant(1200.0)
            << QSize(1280, 1024);
        // The two minima are independent: 1200 comes from the first display and 1040 from the
        // second, a size that neither of them has.
        QTest::newRow("each axis from another display")
            << QList<DisplayInfo>{work(1200, 1900), work(1920, 1040)} << QVariant(1500.0) << QVariant(1200.0)
            << QSize(1200, 1040);
        QTest::newRow("no visible size: full size")
            << QList<DisplayInfo>{DisplayInfo{QSize(1366, 768), std::nullopt}} << QVariant(1500.0)
            << QVariant(1200.0) << QSize(1366, 768);
        QTest::newRow("no displays: remembered size")
            << QList<DisplayInfo>{} << QVariant(3000.0) << QVariant(2000.0) << QSize(3000, 2000);
        // The bound cuts the default 1200x700 to 320x480 and the minimum then lifts it to 400x500,
        // so the minimum wins over the display.
        QTest::newRow("display below the minimum")
            << QList<DisplayInfo>{work(320, 480)} << QVariant() << QVariant() << QSize(400, 500);
        // Sizes are rounded, not cut off: 1000.4 gives 1000 and 640.6 gives 641.
        QTest::newRow("fractional size") << QList<DisplayInfo>{work(1920, 1040)} << QVariant(1000.4)
                                         << QVariant(640.6) << QSize(1000, 641);
        QTest::newRow("only a width remembered")
            << QList<DisplayInfo>{work(1920, 1040)} << QVariant(900.0) << QVariant() << QSize(900, 700);
    }
    void windowSize()
    {
        QFETCH(QList<DisplayInfo>, displays);
        QFETCH(QVariant, rememberedW);
        QFETCH(QVariant, rememberedH);
        QFETCH(QSize, expected);
        FakeDisplayList fake(displays);
        // Saves only what the row holds; writing 0 for a missing value would test a remembered
        // zero instead of an absent key.
        if (rememberedW.isValid())
            KV::saveSysDouble("window_last_w", rememberedW.toDouble());
        if (rememberedH.isValid())
            KV::saveSysDouble("window_last_h", rememberedH.toDouble());
        QCOMPARE(WindowSetup::windowSize(), expected);
    }

    // Infinity is the neutral start for a minimum, which is why the row without displays keeps its
    // 3000x2000.
    void monitorBoundWithoutDisplaysIsInfinite()
    {
        FakeDisplayList fake;
        const QSizeF bound = WindowSetup::getMonitorSize();
        QCOMPARE(bound.width(), std::numeric_limits<double>::infinity());
        QCOMPARE(bound.height(), std::numeric_limits<double>::infinity());
    }

    void initWindowShowsCentredAndRemembersResizes()
    {
        FakeDisplayList fake({work(1920, 1040)});
        RecordingWindowLook look;
        MainWindow window(*state);
        WindowSetup::initWindow(&window, *state);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), QSize(1200, 700));
        QCOMPARE(window.minimumSize(), QSize(400, 500));
        QCOMPARE(window.windowTitle(), S::app_name());
        // Centred up to the frame the platform adds around the window.
        const QPoint offCentre =
            window.frameGeometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
        // Measured against Qt's own primary screen, not the fake list. An offset of (2, 2) still
        // passes, (3, 2) does not.
        QVERIFY2(offCentre.manhattanLength() <= 4,
                 qPrintable(QString("%1,%2").arg(offCentre.x()).arg(offCentre.y())));

        window.resize(900, 640);
        // Polls, because the save may come from the event loop after resize() has returned.
        QTRY_COMPARE(KV::getSysDouble("window_last_w"), std::optional<double>(900.0));
        QTRY_COMPARE(KV::getSysDouble("window_last_h"), std::optional<double>(640.0));

        // Never below the minimum.
        window.resize(100, 100);
        QCOMPARE(window.size(), QSize(400, 500));

        // The next start opens at the last saved size.
        QCOMPARE(WindowSetup::windowSize(), QSize(400, 500));
    }

    void windowLookFollowsTheTheme()
    {
        FakeDisplayList fake({work(1920, 1040)});
        RecordingWindowLook look;
        // Set before the window exists, so the first recorded look does not depend on the machine
        // running the test.
        ThemeHelper::platformIsDark = [] { return false; };
        MainWindow window(*state);
        WindowSetup::initWindow(&window, *state);
        QCOMPARE(look.looks, QList<bool>{false});
        state->setThemeId(QStringLiteral("dblack"));
        QCOMPARE(look.looks, (QList<bool>{false, true}));
        state->setThemeId(QStringLiteral("white"));
        QCOMPARE(look.looks, (QList<bool>{false, true, false}));
        ThemeHelper::platformIsDark = [] { return true; };
        // An empty id goes back to following the platform. Replacing the function above notifies
        // nobody; this call makes the look be worked out again.
        state->setThemeId(QString());
        QCOMPARE(look.lastIsDark(), true);
    }

    // No recording look is installed here, so the call reaches the real one. It leaves a mark in a
    // property and an opaque black window colour, both readable without showing the window.
    void systemWindowLookRecordsTheLook()
    {
        MainWindow window(*state);
        WindowLook::instance().setBrightness(&window, true);
        QCOMPARE(window.property("zvDarkLook").toBool(), true);
        QCOMPARE(window.palette().color(QPalette::Window).rgba(), 0xFF000000u);
    }

    void fpsOverlayFollowsTheSetting_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("on");
        QTest::newRow("missing") << QVariant() << false;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("1") << QVariant(1) << true;
    }
    void fpsOverlayFollowsTheSetting()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, on);
        if (stored.isValid())
            KV::saveSysInt("enable_fps", stored.toInt());
        MainWindow window(*state);
        QCOMPARE(window.fpsOverlay()->isOverlayEnabled(), on);
        QCOMPARE(fpsOverlayKey.overlay.data(), window.fpsOverlay());
        // isVisible() is true only once the parents are shown too, so the window must be up before
        // visibility says anything about the setting.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.fpsOverlay()->isVisible(), on);
        // Goes through the global key, which has to reach this window's overlay, and takes effect
        // at once in a shown window.
        fpsOverlayKey.overlay->setOverlayEnabled(!on);
        QCOMPARE(window.fpsOverlay()->isVisible(), !on);
    }

    void toastsGoToTheOverlay()
    {
        MainWindow window(*state);
        window.show();
        // Names no window: the overlay has to have been connected to toast() by the window itself.
        toast(QStringLiteral("saved"));
        QCOMPARE(window.toastOverlay()->currentText(), QStringLiteral("saved"));
    }

    void darkScreenshotRenders()
    {
        FakeDisplayList fake({work(1920, 1040)});
        RecordingWindowLook look;
        state->setThemeId(QStringLiteral("dblack"));
        // Saved before the window is built, so that the lock cover is already up in the picture.
        LocalAuthKit::saveSecurityType(2, QStringLiteral("1234"));
        MainWindow window(*state);
        WindowSetup::initWindow(&window, *state);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.mainApp()->isDarkShown());
        const QImage shot = window.grab().toImage();
        QVERIFY(!shot.isNull());
        // The image is in device pixels: 1200x700 at a ratio of 2 gives 2400x1400.
        QCOMPARE(shot.size(), window.size() * shot.devicePixelRatio());
        // The dark background shows at the corner (under the lock cover's dark card colour).
        const QColor corner = shot.pixelColor(shot.width() - 2, shot.height() - 2);
        // Lightness runs from 0 to 255: a grey of 32 passes and one of 48 fails.
        QVERIFY2(corner.lightness() < 40, qPrintable(corner.name()));
        QVERIFY(shot.save(TestEnvironment::newFolder(QStringLiteral("shot")) + QStringLiteral("/dark.png")));
    }
};

ZV_TEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
