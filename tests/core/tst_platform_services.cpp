/*
 * Exercises the clipboard, display and URL services through their instance() accessors, first the
 * clipboard and displays of the real system, then test doubles for all three. A double takes over
 * instance() when it is constructed and hands it back when it is destroyed, so the doubles live in
 * an inner block of their own.
 */
#include "core/clipboard.h"
#include "core/display_list.h"
#include "core/url_opener.h"
#include "support/fake_display_list.h"
#include "support/recording_clipboard.h"
#include "support/recording_url_opener.h"
#include "support/test_main.h"

#include <QUrl>

using namespace zv;

class TestPlatformServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void systemClipboardRoundTrip()
    {
        Clipboard::instance().setText(QStringLiteral("复制 me"));
        QCOMPARE(Clipboard::instance().text(), QStringLiteral("复制 me"));
    }

    void systemDisplaysReportSizes()
    {
        const QList<DisplayInfo> displays = DisplayList::instance().displays();
        QVERIFY(!displays.isEmpty());
        for (const DisplayInfo& d : displays) {
            QVERIFY(d.fullSize.isValid());
            // The visible size is optional; where a display reports one, it may equal the full
            // size but not exceed it.
            if (d.visibleSize) {
                QVERIFY(d.visibleSize->width() <= d.fullSize.width());
                QVERIFY(d.visibleSize->height() <= d.fullSize.height());
            }
        }
    }

    void fakesInstallAndRestore()
    {
        // The addresses are taken before any double exists, so the comparison after the block
        // proves that the same objects are back.
        DisplayList* systemDisplays = &DisplayList::instance();
        Clipboard* systemClipboard = &Clipboard::instance();
        UrlOpener* systemOpener = &UrlOpener::instance();
        {
            test::FakeDisplayList displays(
                {{QSize(2560, 1440), QSize(2560, 1400)}, {QSize(1280, 1024), std::nullopt}});
            test::RecordingClipboard clipboard;
            test::RecordingUrlOpener opener;
            QCOMPARE(DisplayList::instance().displays().size(), 2);
            QCOMPARE(DisplayList::instance().displays().at(1).visibleSize, std::optional<QSize>());
            Clipboard::instance().setText("a");
            QCOMPARE(clipboard.texts, QStringList{"a"});
            QVERIFY(UrlOpener::instance().open(QUrl("https://example.com/")));
            QCOMPARE(opener.opened.size(), 1);
        }
        QCOMPARE(&DisplayList::instance(), systemDisplays);
        QCOMPARE(&Clipboard::instance(), systemClipboard);
        QCOMPARE(&UrlOpener::instance(), systemOpener);
    }
};

ZV_TEST_MAIN(TestPlatformServices)
#include "tst_platform_services.moc"
