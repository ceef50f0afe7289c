/*
 * Drives the hidden-accounts page through real widgets and checks its help icon, its empty hint
 * and the way its rows open details. The helpers build hidden accounts, open the page inside a
 * host and tell whether the hint is the page currently shown in its stack. Each test starts from a
 * fixed clock and a new screen fixture made in init(), then compares opened links, opened account
 * ids or the stored status with what the page shows. The accounts have to be given to the fixture
 * before the page is created, because the page loads them on its own soon after.
 */
#include "db/asset_dao.h"
#include "i18n/s.h"
#include "support/asset_screen_fixture.h"
#include "support/fake_clock.h"
#include "support/page_host.h"
#include "support/recording_url_opener.h"
#include "support/test_main.h"
#include "ui/asset/asset_hidden_label.h"
#include "ui/asset/list/asset_list_page.h"
#include "ui/asset/list/asset_list_state.h"
#include "ui/asset/list/hide_asset_list_page.h"
#include "ui/asset/list/hide_asset_list_state.h"
#include "ui/goto/goto_handler.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/sheet/lazy_widget_list.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStackedWidget>
#include <algorithm>
#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

const QString kHiddenUser = QStringLiteral("73");

// The id also feeds the name and the creation time, so two accounts never share either: id 5 gives
// "Hidden 5" and 1715000005.
Asset hiddenAccount(qint64 id)
{
    Asset a(kHiddenUser);
    a.assetId = id;
    a.name = QStringLiteral("Hidden %1").arg(id);
    a.icon = QString();
    a.type = Asset::kTypeCash;
    a.stype = 12;
    a.money = 10;
    a.status = Asset::kStatusHidden;
    a.createtime = 1715000000 + id;
    return a;
}

QUrl guideUrl()
{
    return QUrl(GotoHandler::helpSiteUrl(QStringLiteral("assets/hide_asset.html")));
}

// The hint counts as shown when it is the current page of the stack that holds it. If its parent
// is not a QStackedWidget, the cast gives null and the answer is false.
bool showsEmptyHint(const HideAssetListPage* page)
{
    auto* stack = qobject_cast<QStackedWidget*>(page->emptyHint()->parentWidget());
    return stack && stack->currentWidget() == page->emptyHint();
}

} // namespace

class TestHiddenAssetHelp : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<AssetScreenFixture> m_screen;

    // The host is handed back through the reference so that the caller keeps it, and with it the
    // page, alive for the rest of the test. The fixture gets its accounts as JSON before the page
    // exists, so the first load already finds them.
    HideAssetListPage* openPage(const QList<Asset>& hidden, std::unique_ptr<PageHost>& host)
    {
        QList<QJsonObject> json;
        for (const Asset& a : hidden)
            json << a.toJson();
        m_screen->assets.setAssets(kHiddenUser, 2, json);
        auto* page = BasePage::create<HideAssetListPage>();
        host = std::make_unique<PageHost>(page);
        // On failure QTRY_VERIFY runs a bare return, which does not compile in a function that
        // returns a pointer. The void lambda takes that return, so after a timeout the test is
        // marked failed but the page is still returned. Waiting for a call first matters, since a
        // page that has not begun loading is not refreshing either.
        [&] {
            QTRY_VERIFY(!m_screen->assets.calls().isEmpty());
            QTRY_VERIFY(!page->state()->isRefreshing());
        }();
        return page;
    }

private Q_SLOTS:
    void init()
    {
        // The clock is in place before the fixture is built, and cleanup() takes them down in the
        // opposite order.
        m_clock =
            std::make_unique<FakeClock>(QDateTime(QDate(2026, 5, 20), QTime(12, 0)).toMSecsSinceEpoch());
        m_screen = std::make_unique<AssetScreenFixture>(kHiddenUser, QStringLiteral("hiddenhelp"));
        QVERIFY(m_screen->ready);
    }
    void cleanup()
    {
        m_screen.reset();
        m_clock.reset();
    }

    void helpIconGoesWithTheLastRow()
    {
        RecordingUrlOpener opener;
        // Declared after the opener, so the host is destroyed first and the recorder outlives the
        // page that may call it.
        std::unique_ptr<PageHost> host;
        HideAssetListPage* page = openPage({hiddenAccount(5)}, host);
        QTRY_COMPARE(page->list()->rowCount(), 3); // group, row, footer
        QVERIFY(!page->helpAction()->isHidden());
        QVERIFY(!showsEmptyHint(page));
        // Every row here is hidden: no row carries the label.
        QTRY_VERIFY(page->list()->rowWidget(1));
        // The wait above makes sure a row widget has been built; without it an empty result would
        // prove nothing.
        QVERIFY(page->list()->findChildren<AssetHiddenLabel*>().isEmpty());
        QTest::mouseClick(page->helpAction(), Qt::LeftButton);
        QCOMPARE(opener.opened, QList<QUrl>{guideUrl()});

        // Cancel Hide writes the row at once; the page reloads from the table.
        AssetListState::hideAsset(hiddenAccount(5));
        // Account 5 was the last hidden one, so the icon goes away and the hint takes the place of
        // the list.
        QTRY_VERIFY(page->helpAction()->isHidden());
        QVERIFY(showsEmptyHint(page));
        QCOMPARE(AssetDao().findById(5).value()->status, int(Asset::kStatusNormal));
    }

    void cardsAndCommonAccountsOpenTheirDetails()
    {
        QList<qint64> opened;
        // The handler is a static member shared by the whole process, so the previous one is kept
        // and put back once the clicks are done. The replacement records ids and opens no page.
        const auto saved = AssetListPage::gotoDetails;
        AssetListPage::gotoDetails = [&](QWidget*, const Asset& a) { opened << a.assetId; };
        Asset card = hiddenAccount(6);
        card.type = Asset::kTypeCredit;
        std::unique_ptr<PageHost> host;
        HideAssetListPage* page = openPage({hiddenAccount(5), card}, host);
        // Two account rows, one group and one footer make 4; the check allows more in case the
        // cash account and the card fall into separate groups.
        QTRY_VERIFY(page->list()->rowCount() >= 4);
        QList<qint64> rows;
        for (int i = 0; i < page->list()->rowCount(); ++i) {
            // Rows get their widgets lazily, so each one is scrolled into view before its widget
            // is asked for.
            page->list()->scrollTo(page->list()->model()->index(i, 0));
            QWidget* row = nullptr;
            [&] { QTRY_VERIFY((row = page->list()->rowWidget(i))); }();
            const QString kind = row->property("entryKind").toString();
            if (!kind.startsWith(QStringLiteral("asset:")))
                continue;
            // Cuts off the six characters of "asset:", so "asset:5" gives 5. Group and footer rows
            // have been skipped above.
            rows << kind.mid(6).toLongLong();
            auto* surface = row->findChild<TapSurface*>();
            QVERIFY(surface);
            QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(20, surface->height() / 2));
        }
        // Put back ahead of the closing checks, so a failure there cannot leave a handler that
        // refers to the local list.
        AssetListPage::gotoDetails = saved;
        QVERIFY2(rows.contains(5) && rows.contains(6), qPrintable(QString::number(rows.size())));
        // The display order of the two accounts does not matter here. The exact comparison after
        // sorting also shows that each click opened one page, not two.
        std::sort(opened.begin(), opened.end());
        QCOMPARE(opened, (QList<qint64>{5, 6}));
    }

    void emptyStateOpensTheGuide_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("no hidden assets") << true;
        QTest::newRow("signed out") << false;
    }
    void emptyStateOpensTheGuide()
    {
        QFETCH(bool, signedIn);
        // Signing out comes before the page is created, so its very first load already runs
        // without a user.
        if (!signedIn)
            m_screen->signOut();
        RecordingUrlOpener opener;
        auto* page = BasePage::create<HideAssetListPage>();
        PageHost host(page);
        // Lets the page start its first load; checked too early, isRefreshing() could be false
        // simply because nothing has begun.
        QTest::qWait(50);
        QTRY_VERIFY(!page->state()->isRefreshing());
        QVERIFY(showsEmptyHint(page));
        QVERIFY(page->helpAction()->isHidden());
        // Looked up by object name, so the test depends on the label keeping the name
        // "hiddenAssetGuide".
        auto* guide = page->emptyHint()->findChild<QLabel*>(QStringLiteral("hiddenAssetGuide"));
        QVERIFY(guide);
        QCOMPARE(guide->text(), S::asset_hide_guide());
        QVERIFY(guide->font().underline());
        // A tap anywhere on the hint.
        QTest::mouseClick(guide, Qt::LeftButton);
        QCOMPARE(opener.opened, QList<QUrl>{guideUrl()});
    }
};

// The class carries Q_OBJECT inside a .cpp file, so its moc output has to be included below it for
// the test to link.
ZV_TEST_MAIN(TestHiddenAssetHelp)
#include "tst_hidden_asset_help.moc"
