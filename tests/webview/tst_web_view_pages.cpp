/*
 * Tests the pages that in-app links open: first the requests and address decisions, which need no
 * engine, then the fallback without an engine, then real pages loaded from a test server. In the
 * page tests a link built by link() goes through GotoHandler, the resulting page is picked off the
 * navigator of the host page, and its reported title, its computed styles or the requests the
 * server recorded are compared. The theme, the account and the engine obstacle are shared by the
 * whole process, so init() and cleanup() put them back around each test.
 */
#include "core/package_utils.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "support/api_test_fixture.h"
#include "support/page_host.h"
#include "support/recording_url_opener.h"
#include "support/test_main.h"
#include "ui/goto/goto_handler.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"
#include "ui/namedpages/unavailable_page.h"
#include "ui/webview/tu_cao_form_page.h"
#include "ui/webview/tu_cao_state.h"
#include "ui/webview/web_engine_availability.h"
#include "webview/tu_cao_page.h"
#include "webview/web_view_navigation.h"
#include "webview/web_view_page.h"
#include "webview/web_view_pages.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// Title and body go in unescaped, so callers pass text that is already valid HTML. The title
// matters most: the engine tests wait for it to learn that the page has arrived.
QByteArray page(const QString& title, const QString& body = QString())
{
    return (QStringLiteral("<html><head><title>") + title + QStringLiteral("</title></head><body>") + body +
            QStringLiteral("</body></html>"))
        .toUtf8();
}

/// What a script gives back in the page, as text (empty when it gives nothing in time).
QString evaluate(QWebEngineView* view, const QString& script)
{
    QString result;
    // A flag apart from the result, because an empty string can also be a script's real answer.
    bool done = false;
    view->page()->runJavaScript(script, [&result, &done](const QVariant& value) {
        result = value.toString();
        done = true;
    });
    // runJavaScript() returns at once and delivers the value through the event loop, which
    // qWaitFor() keeps running meanwhile.
    QTest::qWaitFor([&done] { return done; }, 30000);
    return result;
}

// The property is pasted after a dot, so it takes the script spelling (backgroundColor, not
// background-color). With "text" and "color" the script reads
// getComputedStyle(document.getElementById('text')).color.
QString computed(QWebEngineView* view, const QString& id, const QString& property)
{
    return evaluate(view,
                    QStringLiteral("getComputedStyle(document.getElementById('%1')).%2").arg(id, property));
}

// Spells a colour as the engine reports an opaque computed one, blanks included, so that plain
// strings can be compared: red 1, green 2, blue 3 gives "rgb(1, 2, 3)". Alpha is dropped, so this
// suits opaque colours only.
QString rgb(const QColor& c)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The address is percent-encoded because it is itself a parameter: its own "?b=1" becomes
// "%3Fb%3D1" and cannot be taken for a part of the link.
QString link(const QString& command, const QString& url, const std::optional<QString>& title = std::nullopt)
{
    QString text = QStringLiteral("zvgoto://zelvik.com/") + command + QStringLiteral("?url=") +
                   QString::fromLatin1(QUrl::toPercentEncoding(url));
    // No title leaves the parameter out altogether, while an empty one would still add "&title=".
    if (title)
        text += QStringLiteral("&title=") + QString::fromLatin1(QUrl::toPercentEncoding(*title));
    return text;
}

} // namespace

class TestWebViewPages : public QObject
{
    Q_OBJECT

private:
    // Created first in init() and released last in cleanup(), so the server and the recorded
    // toasts outlast the pages that use them.
    std::unique_ptr<ApiTestFixture> m_api;
    std::unique_ptr<PageHost> m_host;
    // Set anew by init() for each test and never deleted in this class; the navigator is looked up
    // from it.
    QWidget* m_root = nullptr;

    PageNavigator* navigator() const { return PageNavigator::of(m_root); }

    // Polls, since the page may not be on top as soon as the link is opened. Only the top page
    // counts: one of another type there makes the wait fail.
    template <class Page> Page* waitForPage()
    {
        Page* shown = nullptr;
        // On failure QTRY_VERIFY leaves the enclosing function with a bare return, which a
        // function returning a pointer cannot contain. The lambda absorbs it, so the failure is
        // recorded and the caller gets null; callers therefore check the pointer themselves to
        // stop the test.
        [&] { QTRY_VERIFY((shown = qobject_cast<Page*>(navigator()->top()))); }();
        return shown;
    }

    /// Skips a test that needs the engine where it cannot run.
    bool engineRuns()
    {
        // This only answers and logs the reason. QSKIP has to stand in the test itself, because it
        // works by returning from the function that contains it.
        const QString obstacle = WebEngineAvailability::obstacle();
        if (!obstacle.isEmpty())
            qWarning().noquote() << "the web engine cannot run here:" << obstacle;
        return obstacle.isEmpty();
    }

private Q_SLOTS:
    void init()
    {
        m_api = std::make_unique<ApiTestFixture>();
        // A failed check here keeps Qt Test from running the test function at all.
        QVERIFY(m_api->started);
        AccountManager::instance().resetForTest();
        WebEngineAvailability::setObstacleForTests({});
        WebViewPages::registerPages();
        // This root page counts in the navigator's depth: 1 means that nothing was opened, 2 that
        // one page lies over it.
        m_root = BasePage::create<UnavailablePage>(QStringLiteral("Host"));
        m_host = std::make_unique<PageHost>(m_root, QSize(820, 700));
    }
    // Qt Test calls this after a failed test too. A failed check returns early, so shared state is
    // restored here and not at the end of the tests that change it.
    void cleanup()
    {
        m_host.reset();
        // A test that changed the theme leaves the light one to the next.
        ThemeHelper::applyTheme(AppTheme::build(false));
        WebEngineAvailability::setObstacleForTests({});
        AccountManager::instance().resetForTest();
        m_api.reset();
    }

    // The requests, built without the engine.

    void feedbackIsPostedTheParametersInTheirOrder_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QStringList>("members");
        const QStringList client{"clientInfo", "clientVersion", "os", "customInfo"};
        QTest::newRow("signed out") << false << client;
        // The three profile members come before the four client ones, so the signed-in row expects
        // seven names.
        QTest::newRow("signed in") << true << (QStringList{"nickname", "avatar", "openid"} + client);
    }
    void feedbackIsPostedTheParametersInTheirOrder()
    {
        QFETCH(bool, signedIn);
        QFETCH(QStringList, members);
        if (signedIn) {
            // The page reads the profile of the account held in memory.
            m_api->signIn(QStringLiteral("u12345"), QStringLiteral("tok"));
            User user(QStringLiteral("u12345"));
            user.name = QStringLiteral("Ann");
            QVERIFY(AccountManager::instance().onPreLogin(user, QStringLiteral("tok")));
        }
        GotoPageArgs args;
        args.url = QStringLiteral("https://support.zelvik.com/feedback");
        const WebPageRequest request = WebPageRequest::forFeedback(args);
        QVERIFY(request.post);
        QCOMPARE(request.url, QUrl(args.url));
        QCOMPARE(request.contentType, QByteArray("application/json"));
        QCOMPARE(request.body, TuCaoState::jsonText(TuCaoState::loadParams(request.url)));
        // The members in the order of the description, and nothing else.
        const QJsonObject object = QJsonDocument::fromJson(request.body).object();
        // The size check together with the search for each name below proves that no further
        // member is present.
        QCOMPARE(object.size(), members.size());
        qsizetype at = 0;
        for (const QString& member : members) {
            // The order is read from the raw bytes, because QJsonObject keeps its keys sorted and
            // loses it. A missing name gives -1, which fails even against the initial 0; a name
            // out of place gives an offset below the previous one.
            const qsizetype found = request.body.indexOf('"' + member.toUtf8() + "\":");
            QVERIFY2(found >= at, qPrintable(member));
            at = found;
        }
        QCOMPARE(object.value("clientInfo").toString(), QStringLiteral("Windows"));
        // toString() gives an empty string for a missing member as well, so this relies on the
        // loop having found "os".
        QCOMPARE(object.value("os").toString(), QString());
        QVERIFY(!object.contains("content"));
        if (signedIn) {
            QCOMPARE(object.value("nickname").toString(), QStringLiteral("Ann"));
            // The id is not sent as it stands: account u12345 must appear as tc12345.
            QCOMPARE(object.value("openid").toString(), QStringLiteral("tc12345"));
        }
    }

    void aWebPageGetsTheClientParametersAndUserAgent()
    {
        GotoPageArgs args;
        // The address already has a query, so the client parameters must join it and not start a
        // second one.
        args.url = QStringLiteral("https://help.zelvik.com/a?b=1");
        args.userAgent = PackageUtils::getWebViewUserAgent();
        const WebPageRequest request = WebPageRequest::forPage(args);
        QVERIFY(!request.post);
        QCOMPARE(request.url, QUrl(PackageUtils::beautyWebUrl(args.url)));
        QCOMPARE(QUrlQuery(request.url).queryItemValue("zvclient"), QStringLiteral("zelvik"));
        QCOMPARE(request.userAgent, args.userAgent);
    }

    void navigationLoadsOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("url");
        // The decision travels as an int, which Qt Test can store and print without further
        // declarations; the test casts its result to match.
        QTest::addColumn<int>("decision");
        using D = WebViewNavigation::Decision;
        QTest::newRow("https") << "https://help.zelvik.com/x" << int(D::Load);
        QTest::newRow("http") << "http://127.0.0.1:8080/x" << int(D::Load);
        QTest::newRow("in-app link") << "zvgoto://zelvik.com/open_budget" << int(D::InAppLink);
        QTest::newRow("mail") << "mailto:help@zelvik.com" << int(D::MailProgram);
        QTest::newRow("file") << "file:///etc/passwd" << int(D::Refuse);
        QTest::newRow("script") << "javascript:alert(1)" << int(D::Refuse);
        QTest::newRow("other program") << "tel:123" << int(D::Refuse);
        // Parsed as an empty host with the path /x, so a web scheme alone is not enough to load.
        QTest::newRow("web address without host") << "https:///x" << int(D::Refuse);
    }
    void navigationLoadsOnlyWebAddresses()
    {
        QFETCH(QString, url);
        QFETCH(int, decision);
        QCOMPARE(int(WebViewNavigation::decide(QUrl(url))), decision);
    }

    // Where the engine cannot start.

    void withoutTheEngineTheBrowserOpensAndTheUserIsToldOnce()
    {
        // Any non-empty text counts as an obstacle, so this takes the fallback path even where the
        // engine works.
        WebEngineAvailability::setObstacleForTests([] { return QStringLiteral("no engine in this test"); });
        RecordingUrlOpener opener;
        const QString address = QStringLiteral("https://help.zelvik.com/guide");
        QVERIFY(GotoHandler::openGoto(m_root, link("webview", address)));
        // The same link again: both openings must reach the browser, but only the first may show
        // the toast.
        QVERIFY(GotoHandler::openGoto(m_root, link("webview", address)));
        QCOMPARE(opener.opened.size(), 2);
        QCOMPARE(opener.opened.first(), QUrl(PackageUtils::beautyWebUrl(address)));
        QCOMPARE(m_api->toasts.texts(), QStringList{S::webview_opens_in_browser()});
        QCOMPARE(navigator()->depth(), 1);
        // Feedback, which a browser cannot be posted, gets the native form.
        QVERIFY(GotoHandler::openGoto(m_root, link("open_txc", address, QStringLiteral("Help us"))));
        QVERIFY(waitForPage<TuCaoFormPage>());
        // Still the one toast from before: falling back to the native form adds none.
        QCOMPARE(m_api->toasts.texts().size(), 1);
    }

    void asRootTheSandboxMustBeTurnedOffByTheUser()
    {
        WebEngineAvailability::setObstacleForTests({});
        if (geteuid() != 0)
            QSKIP("only a root process meets this rule");
        // Cleared first so that the Chromium flags alone decide the answer. Without --no-sandbox
        // among them the start must be refused; with it, allowed.
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        const bool flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox");
        const bool refused = !WebEngineAvailability::canStart();
        // Set before the comparison, since a failing QCOMPARE returns at once and the engine tests
        // that follow in this process need the variable when run as root.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QCOMPARE(refused, !flags);
    }

    // With the engine: a page from a loopback test server.

    void aWebPageLoadsWithItsTitleAndGoesBackInItsHistory()
    {
        if (!engineRuns())
            QSKIP("the web engine cannot run here; the requests and the fallback are tested above");
        m_api->server.setOpenPath(QStringLiteral("web/first"), [](const ServerRequest&) {
            return ServerReply::raw(200, page(QStringLiteral("First page"),
                                              QStringLiteral("<a id='next' href='/web/second'>next</a>")),
                                    QByteArrayLiteral("text/html"));
        });
        m_api->server.setOpenPath(QStringLiteral("web/second"), [](const ServerRequest&) {
            return ServerReply::raw(200, page(QStringLiteral("Second page")), QByteArrayLiteral("text/html"));
        });
        const QString address = m_api->server.baseUrl() + QStringLiteral("web/first");
        QVERIFY(GotoHandler::openGoto(m_root, link("webview", address)));
        WebViewPage* web = waitForPage<WebViewPage>();
        QVERIFY(web);
        // Before a title is reported the bar shows nothing.
        QCOMPARE(web->shownTitle(), QString());
        // The title comes from the served page, so once it is seen the request is certain to be on
        // record and last() below has an entry.
        QTRY_COMPARE_WITH_TIMEOUT(web->reportedTitle(), QStringLiteral("First page"), 30000);
        QCOMPARE(web->shownTitle(), QStringLiteral("First page"));
        const ServerRequest got = m_api->server.requestsTo(QStringLiteral("web/first")).last();
        QCOMPARE(got.method, QStringLiteral("GET"));
        QCOMPARE(QUrlQuery(got.query).queryItemValue("zvclient"), QStringLiteral("zelvik"));
        // Only the end is compared, as the header may carry other text before the page's own user
        // agent.
        QVERIFY(got.header("user-agent").endsWith(web->request().userAgent.toUtf8()));

        // A navigation the browser starts: one a script starts without the user's
        // gesture is one the engine's history may skip on the way back.
        web->view()->load(QUrl(m_api->server.baseUrl() + QStringLiteral("web/second")));
        QTRY_COMPARE_WITH_TIMEOUT(web->reportedTitle(), QStringLiteral("Second page"), 30000);
        auto* back = web->appBar()->findChild<QAbstractButton*>(QStringLiteral("webBack"));
        QVERIFY(back);
        back->click();
        QTRY_COMPARE_WITH_TIMEOUT(web->reportedTitle(), QStringLiteral("First page"), 30000);
        // The first click moved within the web history, so the page is still open over the root.
        // The second finds no earlier entry and closes it, which brings the depth from 2 to 1.
        QCOMPARE(navigator()->depth(), 2);
        back->click();
        QTRY_COMPARE(navigator()->depth(), 1);
    }

    void theFeedbackPageIsPostedItsParameters()
    {
        if (!engineRuns())
            QSKIP("the web engine cannot run here; the requests and the fallback are tested above");
        // The reply's title repeats the method and a member of the body, so "POST Windows" shows
        // that both reached the server; a GET without a body would give only "GET ".
        m_api->server.setOpenPath(QStringLiteral("web/feedback"), [](const ServerRequest& r) {
            const QJsonObject sent = QJsonDocument::fromJson(r.body).object();
            return ServerReply::raw(200, page(r.method + QLatin1Char(' ') + sent.value("clientInfo").toString()),
                                    QByteArrayLiteral("text/html"));
        });
        const QString address = m_api->server.baseUrl() + QStringLiteral("web/feedback");
        QVERIFY(GotoHandler::openGoto(m_root, link("open_txc", address, QStringLiteral("Feedback"))));
        TuCaoPage* feedback = waitForPage<TuCaoPage>();
        QVERIFY(feedback);
        // The link's title stands in until the page reports its own, unlike the web page above,
        // whose link has none and whose bar starts empty.
        QCOMPARE(feedback->shownTitle(), QStringLiteral("Feedback"));
        QTRY_COMPARE_WITH_TIMEOUT(feedback->reportedTitle(), QStringLiteral("POST Windows"), 30000);
        QCOMPARE(feedback->shownTitle(), QStringLiteral("POST Windows"));
        const ServerRequest got = m_api->server.requestsTo(QStringLiteral("web/feedback")).last();
        QCOMPARE(got.body, TuCaoState::jsonText(TuCaoState::loadParams(QUrl(address))));
        // A prefix check, so a charset after the type is accepted.
        QVERIFY(got.header("content-type").startsWith("application/json"));
        QVERIFY(m_api->toasts.texts().isEmpty());
    }

    /// A feedback service's plain form looks like the application's own, in
    /// the theme in use and after a change of theme; what the page styles
    /// itself keeps its look.
    void theFeedbackFormTakesTheApplicationsLook()
    {
        if (!engineRuns())
            QSKIP("the web engine cannot run here; the requests and the fallback are tested above");
        const ThemeData light = AppTheme::build(false);
        const ThemeData dark = AppTheme::build(true);
        ThemeHelper::applyTheme(light);
        // The text box and the "send" button have no style of their own and must take the
        // application's look; "own" sets a background and a font, which must survive it.
        m_api->server.setOpenPath(QStringLiteral("web/form"), [](const ServerRequest&) {
            return ServerReply::raw(
                200,
                page(QStringLiteral("Form"),
                     QStringLiteral("<style>#own { background: rgb(1, 2, 3); font-family: serif; }</style>"
                                    "<textarea id='text' placeholder='Tell us'></textarea>"
                                    "<button id='send'>Send</button><button id='own'>Own</button>")),
                QByteArrayLiteral("text/html"));
        });
        const QString address = m_api->server.baseUrl() + QStringLiteral("web/form");
        QVERIFY(GotoHandler::openGoto(m_root, link("open_txc", address, QStringLiteral("Feedback"))));
        TuCaoPage* feedback = waitForPage<TuCaoPage>();
        QVERIFY(feedback);
        QTRY_COMPARE_WITH_TIMEOUT(feedback->reportedTitle(), QStringLiteral("Form"), 30000);
        QWebEngineView* view = feedback->view();
        QVERIFY(view);

        // Not the browser's monospace box and grey button.
        QVERIFY(computed(view, "text", "fontFamily").contains(FontConfigs::fontFamilies().first()));
        QCOMPARE(computed(view, "text", "backgroundColor"), rgb(light.cardColor));
        QCOMPARE(computed(view, "send", "backgroundColor"), rgb(light.scheme.secondary));
        QCOMPARE(computed(view, "send", "color"), rgb(light.scheme.onSecondary));
        QCOMPARE(computed(view, "send", "fontFamily"), computed(view, "text", "fontFamily"));
        // The root element has no id, so the script is written out here and computed() is not
        // used.
        QCOMPARE(evaluate(view, "getComputedStyle(document.documentElement).backgroundColor"),
                 rgb(light.scaffoldBackground));
        // The page's own rules win over the look.
        QCOMPARE(computed(view, "own", "backgroundColor"), QStringLiteral("rgb(1, 2, 3)"));
        QCOMPARE(computed(view, "own", "fontFamily"), QStringLiteral("serif"));

        // The shown page follows a change of theme, and so does the next one.
        ThemeHelper::applyTheme(dark);
        // Each try runs the script again, because the new look need not be in the page when
        // applyTheme() returns. The checks after it run once, so the whole look has to change
        // together.
        QTRY_COMPARE_WITH_TIMEOUT(computed(view, "text", "backgroundColor"), rgb(dark.cardColor), 30000);
        QCOMPARE(evaluate(view, "getComputedStyle(document.documentElement).backgroundColor"),
                 rgb(dark.scaffoldBackground));
        QCOMPARE(computed(view, "text", "color"), rgb(dark.bodyMedium.color));
        // The spy is connected before the reload so that the signal cannot be missed.
        QSignalSpy loaded(feedback, &BaseWebViewPage::loadEnded);
        view->reload();
        QVERIFY(loaded.wait(30000));
        // One request for the first load and one for the reload, which shows that the page was
        // fetched afresh and the dark look applied anew.
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("web/form")).size(), 2);
        // Compared without retrying: the look must already be in place when loadEnded is emitted.
        QCOMPARE(computed(view, "text", "backgroundColor"), rgb(dark.cardColor));
        QCOMPARE(computed(view, "own", "backgroundColor"), QStringLiteral("rgb(1, 2, 3)"));
    }
};

// The moc include has to follow the class, since a Q_OBJECT class defined in a .cpp file needs its
// generated code in the same translation unit.
ZV_TEST_MAIN(TestWebViewPages)
#include "tst_web_view_pages.moc"
