/*
 * Runs links through GotoHandler::openGoto and checks which page, browser call or toast comes out.
 * Recording openers, a toast recorder and a URL recorder take the place of the real targets, so a
 * test calls the handler and then reads what they collected. Those recorders and the global hooks,
 * configuration and page openers are shared by the tests, so they are set up and cleared around
 * each run. A final test feeds the output of buildGotoUrl back into openGoto to show that the two
 * agree on encoding.
 */
#include "core/core_hooks.h"
#include "core/deployment_config.h"
#include "core/product_hosts.h"
#include "i18n/s.h"
#include "support/recording_url_opener.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/goto/goto_handler.h"
#include "ui/goto/goto_pages.h"

#include <QUrl>

using namespace zv;
using namespace zv::test;

namespace {

// One call of a page opener. The arguments are held by value, so they can be checked after
// openGoto has returned.
struct Opened
{
    GotoPage page;
    GotoPageArgs args;
};

// A page left out here gets no recording opener, so a link to it would leave the opened list
// empty.
const QList<GotoPage> kAllPages = {
    GotoPage::BudgetManage,  GotoPage::Import,      GotoPage::Export,         GotoPage::Labs,
    GotoPage::ClearBook,     GotoPage::Settings,    GotoPage::CurrencyManage, GotoPage::BookList,
    GotoPage::RepeatTaskTab, GotoPage::CalendarHub, GotoPage::WebView,        GotoPage::TuCao,
};

} // namespace

class TestGotoHandler : public QObject
{
    Q_OBJECT

private:
    QList<Opened> opened;
    std::unique_ptr<ToastRecorder> toasts;
    std::unique_ptr<RecordingUrlOpener> browser;

    void registerAll()
    {
        // The page is captured by value because the loop variable ends with its iteration.
        // Capturing this ties the openers to the test object, so cleanup resets them.
        for (GotoPage page : kAllPages)
            GotoPages::setOpener(page, [this, page](QWidget*, const GotoPageArgs& args) {
                opened.append({page, args});
            });
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so counts such
    // as "one page opened" cover a single link.
    void init()
    {
        CoreHooks::reset();
        DeploymentConfig::reset();
        // The expected values depend on these settings: the change log address starts with
        // help_site_url, homeUrl equals web_home_url, and built links carry goto_host.
        DeploymentConfig::set(QStringLiteral("help_site_url"), QStringLiteral("https://help.zelvik.com/"));
        DeploymentConfig::set(QStringLiteral("web_home_url"), QStringLiteral("https://www.zelvik.com/"));
        DeploymentConfig::set(QStringLiteral("goto_host"), QStringLiteral("zelvik.com"));
        // This one entry is expected to cover subdomains too: help.zelvik.com counts as a product
        // page in webPages.
        DeploymentConfig::set(QStringLiteral("product_hosts"), QStringLiteral("zelvik.com"));
        opened.clear();
        GotoPages::reset();
        registerAll();
        toasts = std::make_unique<ToastRecorder>();
        browser = std::make_unique<RecordingUrlOpener>();
    }
    void cleanup()
    {
        browser.reset();
        toasts.reset();
        GotoPages::reset();
        CoreHooks::reset();
        DeploymentConfig::reset();
    }

    void links_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("page"); // -1: none
        // True does not mean that something opened: a known command with a missing or refused url
        // also gives true, with no page, browser call or toast.
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("browserUrls");
        QTest::addColumn<bool>("toastShown");
        const QStringList none;
        // The slash within the word is ignored, so open_/budget acts as open_budget. The host
        // part, here "any", does not affect the choice.
        QTest::newRow("slash inside the word")
            << "zvgoto://any/open_/budget" << int(GotoPage::BudgetManage) << true << none << false;
        QTest::newRow("plain command")
            << "open_budget" << int(GotoPage::BudgetManage) << true << none << false;
        QTest::newRow("import") << "zvgoto://h/open_import" << int(GotoPage::Import) << true << none << false;
        QTest::newRow("export") << "zvgoto://h/open_export" << int(GotoPage::Export) << true << none << false;
        QTest::newRow("labs") << "zvgoto://h/open_lab" << int(GotoPage::Labs) << true << none << false;
        QTest::newRow("clear") << "zvgoto://h/open_clear" << int(GotoPage::ClearBook) << true << none
                               << false;
        QTest::newRow("settings") << "zvgoto://h/open_setting" << int(GotoPage::Settings) << true << none
                                  << false;
        QTest::newRow("currency") << "zvgoto://h/open_currency" << int(GotoPage::CurrencyManage) << true
                                  << none << false;
        QTest::newRow("books") << "zvgoto://h/open_book" << int(GotoPage::BookList) << true << none << false;
        QTest::newRow("repeat") << "zvgoto://h/open_repeat" << int(GotoPage::RepeatTaskTab) << true << none
                                << false;
        QTest::newRow("calendar") << "zvgoto://h/open_calendar" << int(GotoPage::CalendarHub) << true << none
                                  << false;
        QTest::newRow("unknown word") << "zvgoto://h/foo" << -1 << false << none << true;
        QTest::newRow("case matters") << "Open_budget" << -1 << false << none << true;
        // A file link given directly counts as unsupported, with false and a toast, while one
        // inside a webview url is dropped silently with true.
        QTest::newRow("other scheme") << "file:///etc/passwd" << -1 << false << none << true;
        QTest::newRow("web link unchanged")
            << "https://x/y?a=1" << -1 << true << QStringList{"https://x/y?a=1"} << false;
        QTest::newRow("http link") << "http://x/y" << -1 << true << QStringList{"http://x/y"} << false;
        // The command has no url of its own; the expected address is help_site_url followed by
        // change-log/change_log_pc.html.
        QTest::newRow("change log page")
            << "zvgoto://h/open_appstore" << -1 << true
            << QStringList{"https://help.zelvik.com/change-log/change_log_pc.html"} << false;
        QTest::newRow("webview without url") << "zvgoto://h/webview" << -1 << true << none << false;
        QTest::newRow("feedback without url") << "zvgoto://h/open_txc?title=x" << -1 << true << none << false;
        QTest::newRow("syswebview without url") << "zvgoto://h/syswebview" << -1 << true << none << false;
        // The inner address is percent-decoded once: %3Fb%3D1 becomes ?b=1 and stays part of the
        // url parameter.
        QTest::newRow("syswebview") << "zvgoto://h/syswebview?url=https%3A%2F%2Fe.com%2Fa%3Fb%3D1" << -1
                                    << true << QStringList{"https://e.com/a?b=1"} << false;
        QTest::newRow("syswebview of a mail link")
            << "zvgoto://h/syswebview?url=mailto:a@b%3Fsubject%3Dhi" << -1 << true
            << QStringList{"mailto:a@b?subject=hi"} << false;
        // A subject is accepted in a mail link, but attach or cc makes the handler drop the whole
        // link rather than just that field.
        QTest::newRow("syswebview of a mail link with attach")
            << "zvgoto://h/syswebview?url=mailto:a@b?attach=/etc/passwd" << -1 << true << none << false;
        QTest::newRow("syswebview of a mail link with cc")
            << "zvgoto://h/syswebview?url=mailto:a@b%3Fcc%3Dc@d" << -1 << true << none << false;
        // With three slashes the host is empty and /etc/passwd is the path, so nothing reaches the
        // browser.
        QTest::newRow("syswebview of https without host")
            << "zvgoto://h/syswebview?url=https:///etc/passwd" << -1 << true << none << false;
        QTest::newRow("web link without host") << "https:///etc/passwd" << -1 << true << none << false;
        QTest::newRow("webview of a file")
            << "zvgoto://h/webview?url=file%3A%2F%2F%2Fetc%2Fpasswd" << -1 << true << none << false;
    }
    void links()
    {
        QFETCH(QString, link);
        QFETCH(int, page);
        QFETCH(bool, result);
        QFETCH(QStringList, browserUrls);
        QFETCH(bool, toastShown);
        QCOMPARE(GotoHandler::openGoto(nullptr, link), result);
        // QCOMPARE leaves the function on failure, so first() below is not reached with an empty
        // list.
        QCOMPARE(opened.size(), page < 0 ? 0 : 1);
        if (page >= 0) {
            QCOMPARE(int(opened.first().page), page);
            QCOMPARE(opened.first().args.initialTab, 0);
            QCOMPARE(opened.first().args.year, 0);
            QCOMPARE(opened.first().args.month, 0);
        }
        QStringList urls;
        // Comparing the fully encoded text also catches changes in percent-encoding.
        for (const QUrl& u : browser->opened)
            urls << u.toString(QUrl::FullyEncoded);
        QCOMPARE(urls, browserUrls);
        QCOMPARE(toasts->texts(),
                 toastShown ? QStringList{S::goto_not_supported() + S::common_colon() + link} : QStringList());
    }

    void unknownCommandToast()
    {
        QCOMPARE(GotoHandler::openGoto(nullptr, QStringLiteral("zvgoto://h/foo")), false);
        // The literal text pins the wording; links() builds its expectation from the same S
        // functions and would not notice a change there.
        QCOMPARE(toasts->texts(), QStringList{"Please upgrade to the latest version: zvgoto://h/foo"});
    }

    // No link at all gives false like an unknown command, but without a toast.
    void missingLink()
    {
        QCOMPARE(GotoHandler::openGoto(nullptr, std::nullopt), false);
        QVERIFY(toasts->texts().isEmpty());
    }

    void pageNotInThisBuild()
    {
        // An empty opener replaces the recording one, so a known command must end like an unknown
        // word.
        GotoPages::setOpener(GotoPage::BudgetManage, {});
        QCOMPARE(GotoHandler::openGoto(nullptr, QStringLiteral("open_budget")), false);
        QCOMPARE(toasts->texts(), QStringList{"Please upgrade to the latest version: open_budget"});
    }

    void webPages_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title"); // "<none>" for a missing one
        QTest::addColumn<bool>("userPart");
        // The encoded %26 stays inside the address as &, while the bare & separates url from
        // title.
        QTest::newRow("product page")
            << "zvgoto://h/webview?url=https%3A%2F%2Fhelp.zelvik.com%2Fq%3Fa%3D1%26b%3D2&title=Q%20%26%20A"
            << int(GotoPage::WebView) << "https://help.zelvik.com/q?a=1&b=2"
            << "Q & A" << true;
        QTest::newRow("outside page") << "zvgoto://h/webview?url=https%3A%2F%2Fevil.example.com%2F"
                                      << int(GotoPage::WebView) << "https://evil.example.com/"
                                      << "<none>" << false;
        // The host begins with the product name but ends in another domain, so the page opens
        // without the user part. An empty title= gives an empty title, not a missing one.
        QTest::newRow("look-alike host")
            << "zvgoto://h/open_txc?url=https%3A%2F%2Fzelvik.com.evil.io%2F&title=" << int(GotoPage::TuCao)
            << "https://zelvik.com.evil.io/"
            << "" << false;
    }
    void webPages()
    {
        QFETCH(QString, link);
        QFETCH(int, page);
        QFETCH(QString, url);
        QFETCH(QString, title);
        QFETCH(bool, userPart);
        // Set before the link is opened, because the user agent is captured during that call.
        CoreHooks::userId = [] { return QStringLiteral("u9"); };
        QVERIFY(GotoHandler::openGoto(nullptr, link));
        QCOMPARE(opened.size(), 1);
        const GotoPageArgs& args = opened.first().args;
        QCOMPARE(int(opened.first().page), page);
        QCOMPARE(args.url, url);
        QCOMPARE(args.title,
                 title == QLatin1String("<none>") ? std::optional<QString>() : std::optional<QString>(title));
        QCOMPARE(args.homeUrl, QStringLiteral("https://www.zelvik.com/"));
        QVERIFY(args.flag);
        QCOMPARE(args.userAgent.contains(QStringLiteral(";uid=")), userPart);
        QVERIFY(args.userAgent.startsWith(QStringLiteral(";zvclient=zelvik;")));
        QVERIFY(browser->opened.isEmpty());
    }

    void buildGotoUrlRoundTrip()
    {
        // The space, & and # would each break the link if left raw: & would start a new parameter
        // and # would end the query.
        const QString address = QStringLiteral("https://support.zelvik.com/products/1?tag=a b&x=1#top");
        const QString title = QStringLiteral("Feedback & ideas=yes");
        const QString link = GotoHandler::buildGotoUrl(address, title);
        QVERIFY2(link.startsWith(
                     QStringLiteral("zvgoto://zelvik.com/open_txc?url=https%3A%2F%2Fsupport.zelvik.com")),
                 qPrintable(link));
        // The one & left is the separator between url and title; those within the two values must
        // be encoded as %26.
        QCOMPARE(link.count(QLatin1Char('&')), 1);
        QVERIFY(!link.contains(QLatin1Char(' ')));
        QVERIFY(GotoHandler::openGoto(nullptr, link));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(int(opened.first().page), int(GotoPage::TuCao));
        QCOMPARE(opened.first().args.url, address);
        QCOMPARE(opened.first().args.title, std::optional<QString>(title));
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a source file
// needs its full definition there.
ZV_TEST_MAIN(TestGotoHandler)
#include "tst_goto_handler.moc"
