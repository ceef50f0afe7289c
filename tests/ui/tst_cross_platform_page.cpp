/*
 * Checks the cross-platform page, its header and the card that leads to it. Each test gets a new
 * ProfileScreenFixture from init, and most push a page on its navigator and read the rows back by
 * position. The tests cover how signing in shifts the rows, whether a platform opens an address or
 * shows a toast, how wide the header cards are, and whether the card switches a desktop pane or
 * pushes the page. The pane callback is shared static state, so cleanup clears it after each test.
 */
#include "core/deployment_config.h"
#include "i18n/s.h"
#include "support/profile_screen_fixture.h"
#include "support/recording_url_opener.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/kit/option/option_item.h"
#include "ui/profile/cross_platform_header.h"
#include "ui/profile/cross_platform_page.h"
#include "ui/profile/cross_platform_widget.h"

#include <QLabel>
#include <QUrl>

using namespace zv;
using namespace zv::test;

class TestCrossPlatformPage : public QObject
{
    Q_OBJECT

private:
    // Replaced for each test, so a sign-in or a pushed page does not carry over to the next one.
    std::unique_ptr<ProfileScreenFixture> m_env;

    // Option rows give the text of their title label; other rows, such as the group title, give
    // their first QLabel. A missing item or label gives an empty string, so a wrong position shows
    // up as a failed comparison and not as a crash.
    static QString titleAt(CrossPlatformPage* page, int position)
    {
        QWidget* item = page->itemAt(position);
        if (auto* row = item ? item->findChild<OptionItem*>() : nullptr)
            return row->titleLabel()->text();
        auto* label = item ? item->findChild<QLabel*>() : nullptr;
        return label ? label->text() : QString();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<ProfileScreenFixture>(QStringLiteral("cross"), QSize(400, 860));
        QVERIFY(m_env->ready);
    }
    void cleanup()
    {
        // desktopPaneCardSelectsThePane stores a lambda that refers to a local list. It must not
        // outlive that test, and cleanup runs even when the test stops at a failed check.
        CrossPlatformWidget::selectDesktopPane() = {};
        m_env.reset();
    }

    // Signed out, the header is at 0, the group title at 1 and seven platforms start at 2, which
    // makes 9 rows. Signing in puts the device row at 1 and moves the rest down by one, which
    // makes 10. A deviceRow of -1 means the row is absent.
    void positions_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("deviceRow");
        QTest::addColumn<int>("groupTitle");
        QTest::addColumn<int>("firstPlatform");
        QTest::addColumn<int>("count");
        QTest::newRow("signed out") << false << -1 << 1 << 2 << 9;
        QTest::newRow("signed in") << true << 1 << 2 << 3 << 10;
    }
    void positions()
    {
        QFETCH(bool, signedIn);
        QFETCH(int, deviceRow);
        QFETCH(int, groupTitle);
        QFETCH(int, firstPlatform);
        QFETCH(int, count);
        // The sign-in comes before the page is created, so the test does not depend on an open
        // page updating itself.
        if (signedIn)
            m_env->signIn(m_env->accounts->addAccount("ann@example.com", "secret1"), User::kPlatformEmail);
        auto* page = BasePage::create<CrossPlatformPage>();
        m_env->push(page);
        const CrossPlatformPositions& p = page->positions();
        QCOMPARE(p.deviceRow, deviceRow);
        QCOMPARE(p.groupTitle, groupTitle);
        QCOMPARE(p.firstPlatform, firstPlatform);
        QCOMPARE(p.count, count);
        QVERIFY(qobject_cast<CrossPlatformHeader*>(page->itemAt(0)));
        if (signedIn)
            QCOMPARE(titleAt(page, 1), S::login_record_manage());
        QCOMPARE(titleAt(page, groupTitle), S::cross_platform_platform_group());
        QCOMPARE(titleAt(page, firstPlatform), S::cross_platform_apple());
        QCOMPARE(titleAt(page, count - 1), S::cross_platform_hongmeng());
        // Positions run from 0 to count - 1; one past the end must give null.
        QVERIFY(!page->itemAt(count));
    }

    // Walks through the platforms and expects exactly one reaction from each: an opened address or
    // a toast.
    void platformRowsOpenAddressesOrToast()
    {
        RecordingUrlOpener opener;
        ToastRecorder toasts;
        const QList<CrossPlatformItem> items = CrossPlatformItem::platforms();
        QCOMPARE(items.size(), 7);
        int opened = 0;
        for (const CrossPlatformItem& item : items) {
            // Toasts are cleared for each row, while opened addresses pile up and are counted. An
            // extra opening by a row that should only explain would upset the count at the next
            // address row.
            toasts.messages.clear();
            CrossPlatformPage::openPlatform(nullptr, item);
            if (item.linkIsAddress()) {
                ++opened;
                QCOMPARE(opener.opened.size(), opened);
                // Only the start is compared, which leaves room for something appended to the link
                // when it is opened.
                QVERIFY(opener.opened.last().toString().startsWith(item.link));
                QVERIFY(toasts.messages.isEmpty());
            } else {
                // For a row without an address, the link field itself holds the text of the toast.
                QCOMPARE(toasts.texts(), QStringList{item.link});
                QCOMPARE(toasts.messages.first().durationMs, CrossPlatformPage::kToastMs);
            }
        }
        // The store rows lead to the product's web site, the Windows and
        // Android tablet rows to the help site; the Android and watch rows
        // only explain.
        const QString site = DeploymentConfig::value(QStringLiteral("web_home_url"));
        QVERIFY(site.startsWith(QStringLiteral("https://")));
        QCOMPARE(items.at(0).link, site);
        QCOMPARE(items.at(1).link, site);
        QVERIFY(items.at(2).linkIsAddress());
        QVERIFY(items.at(4).linkIsAddress());
        QVERIFY(!items.at(3).linkIsAddress());
        QVERIFY(!items.at(5).linkIsAddress());
        QVERIFY(!items.at(6).linkIsAddress());
        QCOMPARE(items.at(6).description, std::optional<QString>(S::cross_platform_hongment_desc()));
    }

    // The divisor is smaller for the two narrow widths, so their cards are wider even in absolute
    // terms: 375 / 1.8 is cut to 208, while 400 / 2.25 is cut to 177.
    void smallPhonesGetWiderCards_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("cardWidth");
        QTest::newRow("375") << 375 << int(375 / 1.8);
        QTest::newRow("360") << 360 << int(360 / 1.8);
        QTest::newRow("400") << 400 << int(400 / 2.25);
    }
    void smallPhonesGetWiderCards()
    {
        QFETCH(int, width);
        QFETCH(int, cardWidth);
        // Checks the plain calculation first, then that a laid-out header really uses it.
        QCOMPARE(CrossPlatformHeader::mobileCardWidth(width), cardWidth);
        // The host gets its width before the page is pushed. Layout may settle later in the event
        // loop, hence the QTRY checks below.
        m_env->host->widget.resize(width, 800);
        auto* page = BasePage::create<CrossPlatformPage>();
        m_env->push(page);
        auto* header = qobject_cast<CrossPlatformHeader*>(page->itemAt(0));
        QTRY_VERIFY(header->isMobileLayout());
        QTRY_COMPARE(header->cards().first()->width(), cardWidth);
    }

    void desktopPaneCardSelectsThePane()
    {
        QStringList panes;
        CrossPlatformWidget::selectDesktopPane() = [&panes](const QString& id) { panes << id; };
        auto* card = new CrossPlatformWidget(true, m_env->root);
        // Taken before open(), to prove that the pane variant pushes no page.
        const int depth = m_env->navigator()->depth();
        card->open();
        QCOMPARE(panes, QStringList{"cross_platform"});
        QCOMPARE(m_env->navigator()->depth(), depth);

        // With false the card pushes the page and leaves the callback alone, although it is still
        // set: panes keeps its single entry.
        auto* pushing = new CrossPlatformWidget(false, m_env->root);
        pushing->open();
        QVERIFY(qobject_cast<CrossPlatformPage*>(m_env->top()));
        QCOMPARE(panes.size(), 1);
    }
};

ZV_TEST_MAIN(TestCrossPlatformPage)
#include "tst_cross_platform_page.moc"
