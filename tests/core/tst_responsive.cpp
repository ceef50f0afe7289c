/*
 * Pins down the window sizes at which the layout changes, and the ratios and column counts that
 * follow from them. The layout functions take the window size as an argument, so no window is
 * created; the tables list sizes on both sides of the limits. The device pixel ratio is different,
 * because it remembers a value between calls.
 */
#include "core/dimens.h"
#include "core/responsive.h"
#include "core/responsive_ext.h"
#include "support/test_main.h"

using namespace zv;

class TestResponsive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizeClasses_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<QString>(
            "expected"); // D desktop, T tablet, S small tablet, P small phone, M mobile, L landscape

        // The letters stand in the order in which sizeClasses() makes its checks, D T S P M L,
        // because the joined text is compared as a whole.
        QTest::newRow("exactly 1100 is desktop") << QSizeF(1100, 800) << "D L";
        QTest::newRow("1099.9 is tablet") << QSizeF(1099.9, 800) << "T L";
        QTest::newRow("768 is not small tablet") << QSizeF(768, 1024) << "T";
        QTest::newRow("767 is small tablet") << QSizeF(767, 1024) << "T S";
        QTest::newRow("exactly 500 is tablet") << QSizeF(500, 900) << "T S";
        QTest::newRow("499 is phone") << QSizeF(499, 900) << "M";
        QTest::newRow("376 is not small phone") << QSizeF(376, 800) << "M";
        QTest::newRow("375 is small phone") << QSizeF(375, 800) << "P M";
        // The classes overlap: 1200 wide makes it desktop, 450 high makes it mobile as well, and
        // it is not a tablet.
        QTest::newRow("wide but low") << QSizeF(1200, 450) << "D M L";
        QTest::newRow("square is not landscape") << QSizeF(600, 600) << "T S";
    }

    void sizeClasses()
    {
        QFETCH(QSizeF, window);
        QFETCH(QString, expected);
        QStringList got;
        if (Responsive::isDesktop(window))
            got << "D";
        if (Responsive::isTablet(window))
            got << "T";
        if (Responsive::isSmallTablet(window))
            got << "S";
        if (Responsive::isSmallPhone(window))
            got << "P";
        if (Responsive::isMobile(window))
            got << "M";
        if (Responsive::isLandscape(window))
            got << "L";
        QCOMPARE(got.join(' '), expected);
    }

    void layoutNumbers_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("slide");
        QTest::addColumn<double>("assetSlide");
        QTest::addColumn<double>("hiddenAssetSlide");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cellRatio");
        QTest::addColumn<double>("chartRatio");

        QTest::newRow("desktop") << QSizeF(1400, 900) << 0.5 << 0.5 << 0.5 << 6 << 2.4 << 4.8;
        // The slide ratios are those of a phone, while the columns and the grid and chart ratios
        // stay those of a desktop.
        QTest::newRow("wide but low desktop") << QSizeF(1200, 450) << 0.7 << 0.7 << 0.85 << 6 << 2.4 << 4.8;
        QTest::newRow("tablet") << QSizeF(900, 700) << 0.5 << 0.5 << 0.5 << 4 << 3.0 << 3.6;
        QTest::newRow("small tablet") << QSizeF(600, 800) << 0.5 << 0.5 << 0.5 << 3 << 2.8 << 3.6;
        QTest::newRow("phone") << QSizeF(390, 800) << 0.7 << 0.7 << 0.85 << 2 << 3.3 << 2.0;
    }

    void layoutNumbers()
    {
        QFETCH(QSizeF, window);
        QFETCH(double, slide);
        QFETCH(double, assetSlide);
        QFETCH(double, hiddenAssetSlide);
        QFETCH(int, columns);
        QFETCH(double, cellRatio);
        QFETCH(double, chartRatio);
        QCOMPARE(Responsive::getItemSlideRatio(window), slide);
        QCOMPARE(Responsive::getAssetItemSlideRatio(window, false), assetSlide);
        QCOMPARE(Responsive::getAssetItemSlideRatio(window, true), hiddenAssetSlide);
        const auto grid = ResponsiveExt::getGridItemColumnAndRatio(window);
        QCOMPARE(grid.first, columns);
        QCOMPARE(grid.second, cellRatio);
        QCOMPARE(ResponsiveExt::getChartRatio(window), chartRatio);
    }

    void devicePixelRatioKeepsFirstPositive()
    {
        // The order of these calls matters, since the first positive ratio is kept from then on:
        // 0.0 falls back to 1.0 without being kept, 2.0 is kept, and a later 1.0 changes nothing.
        QCOMPARE(Responsive::devicePixelRatio(0.0), 1.0); // nothing kept yet
        QCOMPARE(Responsive::devicePixelRatio(2.0), 2.0);
        QCOMPARE(Responsive::devicePixelRatio(1.0), 2.0); // moved to another display
        // The cast selects the overload for a window; a null window yields the kept ratio.
        QCOMPARE(Responsive::devicePixelRatio(static_cast<const QWindow*>(nullptr)), 2.0);
    }

    void contentPadding() { QCOMPARE(Dimens::getContentPaddingH(), 16); }
};

ZV_TEST_MAIN(TestResponsive)
#include "tst_responsive.moc"
