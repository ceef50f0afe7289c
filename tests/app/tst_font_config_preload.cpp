#include "app/font_config_preload.h"
#include "support/test_main.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <fontconfig/fontconfig.h>

using namespace zv;

/// The font configuration loaded ahead on a thread is the one Qt then uses.
class TestFontConfigPreload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadedAheadServesQtsFonts()
    {
        // Waiting without a start returns at once.
        FontConfigPreload::wait();
        FontConfigPreload::start();
        // A second start while the first runs (or after it) starts nothing.
        FontConfigPreload::start();
        FontConfigPreload::wait();
        FontConfigPreload::wait();

        FcConfig* loaded = FcConfigGetCurrent();
        QVERIFY(loaded);
        QVERIFY(!QFontDatabase::families().isEmpty());
        QFont font(QFontDatabase::families().constFirst());
        QVERIFY(QFontMetrics(font).height() > 0);
        QCOMPARE(QFontInfo(font).family(), font.family());
        // Qt's font database works on the configuration loaded ahead.
        QCOMPARE(FcConfigGetCurrent(), loaded);
    }
};

ZV_TEST_MAIN(TestFontConfigPreload)
#include "tst_font_config_preload.moc"
