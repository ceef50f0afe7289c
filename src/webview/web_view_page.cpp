/*
 * Builds the request from the link's arguments and gives those same arguments to the system
 * browser on fallback.
 */
#include "webview/web_view_page.h"

#include "ui/webview/web_pages.h"

namespace zv {

WebViewPage::WebViewPage(Key key, const GotoPageArgs& args, QWidget* parent)
    : BaseWebViewPage(key, args, WebPageRequest::forPage(args), parent)
{
    setObjectName(QStringLiteral("WebViewPage"));
}

void WebViewPage::openFallback(QWidget* context)
{
    WebPages::openInBrowser(context, args());
}

} // namespace zv
