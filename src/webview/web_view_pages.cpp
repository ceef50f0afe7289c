/*
 * Installs one opener for each kind of web link. Both ignore an empty address, then ask whether
 * the engine can start, and create the page only after that, so no web page is built where the
 * engine cannot run.
 */
#include "webview/web_view_pages.h"

#include "ui/goto/goto_pages.h"
#include "ui/kit/page_helpers.h"
#include "ui/webview/web_engine_availability.h"
#include "ui/webview/web_pages.h"
#include "webview/tu_cao_page.h"
#include "webview/web_view_page.h"

namespace zv {

void WebViewPages::registerPages()
{
    GotoPages::setOpener(GotoPage::WebView, [](QWidget* context, const GotoPageArgs& args) {
        if (args.url.isEmpty())
            return;
        // This covers an engine known beforehand not to start; a renderer that fails later is left
        // to the page's own `openFallback`.
        if (!WebEngineAvailability::canStart()) {
            WebEngineAvailability::noticeFallbackOnce();
            WebPages::openInBrowser(context, args);
            return;
        }
        gotoPage(context, BasePage::create<WebViewPage>(args));
    });
    GotoPages::setOpener(GotoPage::TuCao, [](QWidget* context, const GotoPageArgs& args) {
        if (args.url.isEmpty())
            return;
        if (!WebEngineAvailability::canStart()) {
            WebEngineAvailability::noticeFallbackOnce();
            WebPages::openFeedbackForm(context, args);
            return;
        }
        gotoPage(context, BasePage::create<TuCaoPage>(args));
    });
}

} // namespace zv
