/*
 * Connects two link destinations to openers that need no web engine: one hands the address to the
 * browser, the other opens a native form. Both do nothing when the address is empty.
 */
#include "ui/webview/web_pages.h"

#include "ui/goto/goto_pages.h"
#include "ui/kit/outside_link.h"
#include "ui/kit/page_helpers.h"
#include "ui/webview/tu_cao_form_page.h"

namespace zv {

void WebPages::registerPages()
{
    GotoPages::setOpener(GotoPage::WebView,
                         [](QWidget* context, const GotoPageArgs& args) { openInBrowser(context, args); });
    GotoPages::setOpener(GotoPage::TuCao,
                         [](QWidget* context, const GotoPageArgs& args) { openFeedbackForm(context, args); });
}

void WebPages::openInBrowser(QWidget* context, const GotoPageArgs& args)
{
    if (!args.url.isEmpty())
        OutsideLink::open(context, args.url, true);
}

void WebPages::openFeedbackForm(QWidget* context, const GotoPageArgs& args)
{
    // The form gets the whole arguments, as it takes its title from them as well as the address.
    if (!args.url.isEmpty())
        gotoPage(context, BasePage::create<TuCaoFormPage>(args));
}

} // namespace zv
