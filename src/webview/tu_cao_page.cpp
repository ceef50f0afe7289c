/*
 * Builds the feedback request from the link's arguments and gives those same arguments to the
 * native form on fallback.
 */
#include "webview/tu_cao_page.h"

#include "ui/webview/web_pages.h"

namespace zv {

TuCaoPage::TuCaoPage(Key key, const GotoPageArgs& args, QWidget* parent)
    : BaseWebViewPage(key, args, WebPageRequest::forFeedback(args), parent)
{
    setObjectName(QStringLiteral("TuCaoPage"));
}

void TuCaoPage::openFallback(QWidget* context)
{
    WebPages::openFeedbackForm(context, args());
}

} // namespace zv
