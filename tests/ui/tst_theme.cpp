/*
 * Checks the light and dark themes from the colour tables up to live widgets: what the builder
 * returns, how a stored theme id and the platform setting choose a theme, and how colours already
 * set on widgets are exchanged when the theme changes. Most checks are data driven, with a _data
 * method supplying rows to the test of the same name. The applied theme, the platform darkness
 * function and the bold text flag are shared static state, so tests that read them set them first.
 */
#include "core/kv.h"
#include "support/test_main.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/colors.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_builder.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QWidget>

using namespace zv;
using namespace zv::test;

class TestTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each data row as well as each plain test, so every run starts
    // without a stored theme id.
    void init() { KV::initAt(TestEnvironment::newFolder(QStringLiteral("theme"))); }
    // Runs after each row, even a failed one, so that a replaced platform function or bold text
    // cannot leak into the next test.
    void cleanup()
    {
        ThemeHelper::resetPlatformIsDark();
        FontConfigs::setPlatformBoldText(false);
    }

    void schemes_data()
    {
        // Columns are matched to QFETCH by name and type, while the values of a row are streamed
        // in column order. Colours are 0xAARRGGBB: 0xDD000000 is black at alpha 221 of 255, about
        // 87 percent.
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<quint32>("primary");
        QTest::addColumn<quint32>("onPrimary");
        QTest::addColumn<quint32>("onError");
        QTest::addColumn<quint32>("background");
        QTest::addColumn<quint32>("surface");
        QTest::addColumn<quint32>("card");
        QTest::addColumn<quint32>("dialog");
        QTest::newRow("light") << 0 << false << 0xFFFFFFFFu << 0xDD000000u << 0xFFFFFFFFu << 0xFFF5F5F5u
                               << 0xFFFFFFFFu << 0xFFFFFFFFu << 0xFFFFFFFFu;
        QTest::newRow("dark") << -1 << true << 0xFF3792FAu << 0xFFFFFFFFu << 0xFF000000u << 0xFF000000u
                              << 0xFF121212u << 0xFF121212u << 0xFF212121u;
        // Only -1 selects dark in these rows; 5 must give the same colours as 0 instead of
        // failing.
        QTest::newRow("other id is light") << 5 << false << 0xFFFFFFFFu << 0xDD000000u << 0xFFFFFFFFu
                                           << 0xFFF5F5F5u << 0xFFFFFFFFu << 0xFFFFFFFFu << 0xFFFFFFFFu;
    }
    void schemes()
    {
        QFETCH(int, id);
        QFETCH(bool, dark);
        QFETCH(quint32, primary);
        QFETCH(quint32, onPrimary);
        QFETCH(quint32, onError);
        QFETCH(quint32, background);
        QFETCH(quint32, surface);
        QFETCH(quint32, card);
        QFETCH(quint32, dialog);
        const ThemeData t = ThemeBuilder::getThemeData(id);
        QCOMPARE(t.isDark(), dark);
        QCOMPARE(t.scheme.primary.rgba(), primary);
        QCOMPARE(t.scheme.onPrimary.rgba(), onPrimary);
        // Secondary and error have no column because they are the same for every row, light or
        // dark.
        QCOMPARE(t.scheme.secondary.rgba(), 0xFF3792FAu);
        QCOMPARE(t.scheme.error.rgba(), 0xFFFF5252u);
        QCOMPARE(t.scheme.onError.rgba(), onError);
        QCOMPARE(t.scheme.background.rgba(), background);
        QCOMPARE(t.scheme.surface.rgba(), surface);
        QCOMPARE(t.scaffoldBackground.rgba(), background);
        QCOMPARE(t.cardColor.rgba(), card);
        QCOMPARE(t.dialogBackground.rgba(), dialog);
        // The Qt palette has to repeat the scheme: Window is the page background and Base the
        // surface. In dark these differ, 0xFF000000 against 0xFF121212, so swapping the roles
        // would show up here.
        QCOMPARE(t.palette.color(QPalette::Window).rgba(), background);
        QCOMPARE(t.palette.color(QPalette::Base).rgba(), surface);
        QCOMPARE(t.titleLarge.size, 16);
        QCOMPARE(t.bodySmall.size, 12);
        QCOMPARE(t.bodySmall.color, FontConfigs::getTextColorCaption(dark));
        QCOMPARE(t.titleSmall.color, FontConfigs::getTextColorSubtitle(dark));
        QCOMPARE(t.font.families().first(), QStringLiteral("MiSans"));
        QVERIFY(t.font.families().contains(QStringLiteral("Noto Sans CJK SC")));
        // The built theme carries the canonical id, so the row with id 5 also expects 0 here.
        QCOMPARE(AppTheme::build(dark).id, dark ? -1 : 0);
    }

    void raisedButtons()
    {
        const ThemeData light = AppTheme::build(false);
        // The light primary is white, so the button takes the accent colour instead. In dark the
        // primary already is 0xFF3792FA, so both themes end up with the same button background.
        QCOMPARE(light.raisedButtonBackground.rgba(), 0xFF3792FAu);
        QCOMPARE(light.raisedButtonText.rgba(), 0xFFFFFFFFu);
        const ThemeData dark = AppTheme::build(true);
        QCOMPARE(dark.raisedButtonBackground.rgba(), dark.scheme.primary.rgba());
        // QCOMPARE compares floats with a small tolerance, enough for QColor's 16-bit alpha. An
        // alpha rounded to 8 bits, 138/255 or about 0.541, would not pass.
        QCOMPARE(dark.outlinedButtonBorder.alphaF(), 0.54f);
    }

    void textColours_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<quint32>("main");
        QTest::addColumn<quint32>("subtitle");
        QTest::addColumn<quint32>("caption");
        QTest::addColumn<quint32>("divider");
        QTest::newRow("light") << false << 0xFF101214u << 0xFF494F57u << 0xFF879099u << 0xFFEDF2F5u;
        QTest::newRow("dark") << true << 0xFFE0E0E0u << 0xFF9E9E9Eu << 0xFF616161u << 0xFF222222u;
    }
    void textColours()
    {
        QFETCH(bool, dark);
        QFETCH(quint32, main);
        QFETCH(quint32, subtitle);
        QFETCH(quint32, caption);
        QFETCH(quint32, divider);
        QCOMPARE(FontConfigs::getTextColorMain(dark).rgba(), main);
        QCOMPARE(FontConfigs::getTextColorSubtitle(dark).rgba(), subtitle);
        QCOMPARE(FontConfigs::getTextColorCaption(dark).rgba(), caption);
        QCOMPARE(FontConfigs::getDividerColor(dark).rgba(), divider);
        // The getters above take the darkness as an argument; the two checks below take none and
        // depend on the applied theme, so it must be set first.
        ThemeHelper::applyTheme(AppTheme::build(dark));
        QCOMPARE(FontConfigs::getImageOverlay().rgba(), dark ? 0xFF777777u : 0xFFCCCCCCu);
        QCOMPARE(isDarkTheme(), dark);
    }

    void boldCaption()
    {
        ThemeHelper::applyTheme(AppTheme::build(false));
        QVERIFY(!FontConfigs::getFontWeightForSpan().has_value());
        QCOMPARE(FontConfigs::getTextStyleCaptionForSpan().weight, int(QFont::Normal));
        FontConfigs::setPlatformBoldText(true);
        // value_or(0) lets a missing weight fail as 0 against 700 instead of reading an empty
        // optional.
        QCOMPARE(FontConfigs::getFontWeightForSpan().value_or(0), 700);
        QCOMPARE(FontConfigs::getTextStyleCaptionForSpan().weight, 700);
        QCOMPARE(FontConfigs::getTextStyleCaptionForSpan().size, 12);
    }

    void themePair_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("platformDark");
        QTest::addColumn<bool>("firstDark");
        QTest::addColumn<bool>("secondDark");
        // A fixed id gives the same theme twice, whatever the platform says. An empty or unknown
        // id follows the platform in the first theme and has dark as the second, so a light
        // platform gives light and dark, and a dark one dark and dark.
        QTest::newRow("dblack, light platform") << "dblack" << false << true << true;
        QTest::newRow("white, dark platform") << "white" << true << false << false;
        QTest::newRow("system, dark platform") << "" << true << true << true;
        QTest::newRow("system, light platform") << "" << false << false << true;
        QTest::newRow("unknown id, dark platform") << "sepia" << true << true << true;
    }
    void themePair()
    {
        QFETCH(QString, id);
        QFETCH(bool, platformDark);
        QFETCH(bool, firstDark);
        QFETCH(bool, secondDark);
        // Captured by value, because the function stays installed after this method returns, until
        // cleanup resets it.
        ThemeHelper::platformIsDark = [platformDark] { return platformDark; };
        const auto pair = ThemeHelper::getTheme(id);
        QCOMPARE(pair.first.isDark(), firstDark);
        QCOMPARE(pair.second.isDark(), secondDark);
        QCOMPARE(ThemeHelper::isDarkId(id), firstDark);
    }

    void themeIdIsStored()
    {
        QCOMPARE(ThemeHelper::getThemeId(), QString());
        ThemeHelper::setTheme(QStringLiteral("dblack"));
        // Reading the key directly pins the name under which the id is stored; renaming it would
        // lose the choice users have saved.
        QCOMPARE(KV::getSysString("theme_id"), QStringLiteral("dblack"));
        QCOMPARE(ThemeHelper::getThemeId(), QStringLiteral("dblack"));
    }

    /// A colour taken from one theme has the colour of the same use in the
    /// other; colours of no theme use are left as they are.
    void sameUseColours_data()
    {
        QTest::addColumn<bool>("fromDark");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("text");
        // An invalid QColor here means that no counterpart is expected and the colour should stay
        // as it is.
        QTest::addColumn<QColor>("expected");
        const ThemeData light = AppTheme::build(false);
        const ThemeData dark = AppTheme::build(true);
        QTest::newRow("main text") << false << light.bodyMedium.color << true << dark.bodyMedium.color;
        QTest::newRow("caption back") << true << dark.bodySmall.color << true << light.bodySmall.color;
        // This pair works one way only: as text, the light onSurface becomes white, but white text
        // of dark is not turned back, as a row below expects.
        QTest::newRow("on surface") << false << light.scheme.onSurface << true << QColor(Qt::white);
        QTest::newRow("card") << false << light.cardColor << false << dark.cardColor;
        QTest::newRow("page back") << true << dark.scaffoldBackground << false << light.scaffoldBackground;
        QTest::newRow("divider line") << false << light.dividerColor << true << dark.dividerColor;
        // The match has to see through the opacity and keep it: a 10 percent tint of the light
        // hint colour becomes a 10 percent tint of the dark one.
        QTest::newRow("hint tint") << false << withOpacity(light.hintColor, 0.1) << false
                                   << withOpacity(dark.hintColor, 0.1);
        QTest::newRow("disabled text") << false << light.disabledColor << true << dark.disabledColor;
        // White text is also the text on coloured buttons in both themes.
        QTest::newRow("white on a button") << false << QColor(Qt::white) << true << QColor();
        QTest::newRow("white text of dark") << true << QColor(Qt::white) << true << QColor();
        // The same red is the error colour of both themes, so there is nothing to exchange.
        QTest::newRow("amount red") << false << QColor(0xFF5252) << true << QColor();
        QTest::newRow("accent") << false << light.scheme.secondary << false << QColor();
        QTest::newRow("transparent") << false << QColor(Qt::transparent) << false << QColor();
    }

    void sameUseColours()
    {
        QFETCH(bool, fromDark);
        QFETCH(QColor, color);
        QFETCH(bool, text);
        QFETCH(QColor, expected);
        const QColor found =
            sameUseColour(color, AppTheme::build(fromDark), AppTheme::build(!fromDark), text);
        // Validity is compared first because an invalid QColor still reports black as its rgba,
        // which could pass for a real colour.
        QCOMPARE(found.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(found.rgba(), expected.rgba());
        // With the same theme on both sides nothing may be exchanged, whatever the colour.
        QVERIFY(!sameUseColour(color, AppTheme::build(fromDark), AppTheme::build(fromDark), text).isValid());
    }

    /// A shown page whose widgets set theme colours on themselves looks, after
    /// the theme changes, as if it had been made in the new theme; colours of
    /// its own and a page that keeps its own colours stay.
    void widgetsFollowAThemeChange()
    {
        // Applied before the page is made, so the later change really goes from light to dark.
        ThemeHelper::applyTheme(AppTheme::build(false));
        const ThemeData light = AppTheme::build(false);
        const ThemeData dark = AppTheme::build(true);
        QWidget page;
        QPalette pagePalette = page.palette();
        pagePalette.setColor(QPalette::Window, light.cardColor);
        page.setPalette(pagePalette);
        auto* caption = new QLabel(QStringLiteral("caption"), &page);
        QPalette captionPalette = caption->palette();
        // Without a colour group, setColor writes the active, inactive and disabled groups alike;
        // the disabled check below relies on that.
        captionPalette.setColor(QPalette::WindowText, light.bodySmall.color);
        caption->setPalette(captionPalette);
        auto* red = new QLabel(QStringLiteral("-12.00"), &page);
        QPalette redPalette = red->palette();
        redPalette.setColor(QPalette::WindowText, QColor(0xFF5252));
        red->setPalette(redPalette);
        auto* photo = new QWidget(&page);
        // The background set below is a theme colour that would otherwise be exchanged, so this
        // property alone keeps it.
        photo->setProperty("zvOwnColours", true);
        QPalette photoPalette = photo->palette();
        photoPalette.setColor(QPalette::Window, light.scaffoldBackground);
        photo->setPalette(photoPalette);
        page.show();

        ThemeHelper::applyTheme(dark);
        QCOMPARE(page.palette().color(QPalette::Window), dark.cardColor);
        QCOMPARE(caption->palette().color(QPalette::WindowText), dark.bodySmall.color);
        QCOMPARE(caption->palette().color(QPalette::Disabled, QPalette::WindowText), dark.bodySmall.color);
        QCOMPARE(red->palette().color(QPalette::WindowText), QColor(0xFF5252));
        QCOMPARE(photo->palette().color(QPalette::Window), light.scaffoldBackground);

        // The same theme again changes nothing; back to light restores all.
        ThemeHelper::applyTheme(dark);
        QCOMPARE(page.palette().color(QPalette::Window), dark.cardColor);
        ThemeHelper::applyTheme(light);
        QCOMPARE(page.palette().color(QPalette::Window), light.cardColor);
        QCOMPARE(caption->palette().color(QPalette::WindowText), light.bodySmall.color);
        // A second change to dark shows that the colours written by the earlier changes are still
        // recognised, so switching can be repeated.
        ThemeHelper::applyTheme(dark);
        QCOMPARE(page.palette().color(QPalette::Window), dark.cardColor);
        QCOMPARE(caption->palette().color(QPalette::WindowText), dark.bodySmall.color);
    }
};

ZV_TEST_MAIN(TestTheme)
#include "tst_theme.moc"
