/*
 * Photographs two web pages, a help page and a feedback page, which a loopback server delivers as
 * fixed HTML. webCase() starts the server, registers the HTML under a path, opens a page class on
 * that URL and hands the server over to the window. waitLoaded() then holds the shot until the
 * load has ended and the first frame has had time to appear. The feedback case also has a check
 * that its content shows the theme's background.
 */
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "support/test_server.h"
#include "ui/goto/goto_pages.h"
#include "ui/kit/base_page.h"
#include "ui/theme/theme_helper.h"
#include "webview/base_web_view_page.h"
#include "webview/tu_cao_page.h"
#include "webview/web_view_page.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

/// The loopback server of a case's pages, living as long as its window.
class ShotWebServer final : public QObject
{
public:
    explicit ShotWebServer(QObject* window) : QObject(window) { started = server.start(); }

    TestServer server;
    bool started = false;
};

// Only the exact language zh gets the Chinese text; other values get English. The strings go into
// the HTML unescaped, so they must hold no markup characters.
QByteArray helpPage(const QString& language)
{
    const bool zh = language == QLatin1String("zh");
    const QString title = zh ? QStringLiteral("同步与备份") : QStringLiteral("Sync and Backup");
    const QString text = zh ? QStringLiteral("账单会在每次记账后自动同步到服务器，换设备登录后即可看到全部记录。")
                            : QStringLiteral("Bills are synchronised with the server after every change, so "
                                             "another device signed in to the same account shows them all.");
    return (QStringLiteral("<!DOCTYPE html><html><head><meta charset='utf-8'><title>") + title +
            QStringLiteral("</title></head><body style='font-family:sans-serif;margin:24px'><h2>") + title +
            QStringLiteral("</h2><p>") + text + QStringLiteral("</p></body></html>"))
        .toUtf8();
}

QByteArray feedbackPage(const QString& language)
{
    const bool zh = language == QLatin1String("zh");
    const QString title = zh ? QStringLiteral("意见反馈") : QStringLiteral("Feedback");
    // Ends up in a single-quoted attribute, where an apostrophe would cut it short.
    const QString hint = zh ? QStringLiteral("请描述你遇到的问题") : QStringLiteral("Tell us what happened");
    const QString send = zh ? QStringLiteral("提交") : QStringLiteral("Send");
    return (QStringLiteral("<!DOCTYPE html><html><head><meta charset='utf-8'><title>") + title +
            QStringLiteral("</title></head><body style='font-family:sans-serif;margin:24px'>"
                           "<textarea style='width:100%;height:160px' placeholder='") +
            hint + QStringLiteral("'></textarea><p><button>") + send + QStringLiteral("</button></p></body></html>"))
        .toUtf8();
}

template <class Page>
std::unique_ptr<QWidget> webCase(const ScreenshotContext& context, const QString& path,
                                 QByteArray (*content)(const QString&))
{
    // The server is needed before the window exists, as the page's URL contains its address. A
    // parentless holder keeps it until the window is there and takes the holder as a child.
    auto* holder = new QObject;
    auto* web = new ShotWebServer(holder);
    const QByteArray body = content(context.language);
    // The handler runs after this function has returned, so it keeps its own copy of the body.
    web->server.setOpenPath(path, [body](const ServerRequest&) {
        return ServerReply::raw(200, body, QByteArrayLiteral("text/html; charset=utf-8"));
    });
    GotoPageArgs args;
    args.url = web->server.baseUrl() + path;
    auto window = hostPage(BasePage::create<Page>(args));
    holder->setParent(window.get());
    return window;
}

void waitLoaded(QWidget* window, const ScreenshotContext&)
{
    auto* page = window->findChild<BaseWebViewPage*>();
    if (!page)
        return;
    // The spy sees only signals sent after it is made. A load that hasn't ended in 20 seconds is
    // not a failure here: the result of wait() is ignored and the shot goes ahead.
    QSignalSpy ended(page, &BaseWebViewPage::loadEnded);
    if (ended.isEmpty())
        ended.wait(20000);
    // The engine paints its first frame a little after the load.
    QTest::qWait(500);
}

/// A page drawn in the app's look draws in the web engine's own process: its
/// content has taken the new theme once the page's margin shows the theme's
/// background. (A page in its own look keeps it in every theme.)
void waitLookApplied(QWidget* window)
{
    auto* page = window->findChild<BaseWebViewPage*>();
    if (!page || !page->view())
        return;
    QWebEngineView* view = page->view();
    const QRgb background = ThemeHelper::currentTheme().scaffoldBackground.rgb();
    // Pixel 4,4 lies in the 24 pixel body margin of feedbackPage(), clear of text, so it shows the
    // plain background. Each try grabs the view anew.
    QTRY_VERIFY_WITH_TIMEOUT(view->grab().toImage().pixel(4, 4) == background, 20000);
}

std::unique_ptr<QWidget> webViewPage(const ScreenshotContext& context)
{
    return webCase<WebViewPage>(context, QStringLiteral("help/sync.html"), helpPage);
}

std::unique_ptr<QWidget> feedbackWebPage(const ScreenshotContext& context)
{
    return webCase<TuCaoPage>(context, QStringLiteral("feedback/page"), feedbackPage);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("webview_page"), webViewPage, waitLoaded});
ZV_SCREENSHOT_CASE({QStringLiteral("webview_feedback_page"), feedbackWebPage, waitLoaded, {}, waitLookApplied});
