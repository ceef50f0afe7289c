#include "ui/webview/web_pages.h"

#include "core/shared_functions.h"
#include "ui/goto/goto_pages.h"
#include "ui/kit/page_helpers.h"
#include "ui/webview/tu_cao_form_page.h"

namespace zv {

void WebPages::registerPages()
{
    GotoPages::setOpener(GotoPage::WebView, [](QWidget*, const GotoPageArgs& args) { openInBrowser(args); });
    GotoPages::setOpener(GotoPage::TuCao,
                         [](QWidget* context, const GotoPageArgs& args) { openFeedbackForm(context, args); });
}

void WebPages::openInBrowser(const GotoPageArgs& args)
{
    if (!args.url.isEmpty())
        openUrl(args.url, true);
}

void WebPages::openFeedbackForm(QWidget* context, const GotoPageArgs& args)
{
    if (!args.url.isEmpty())
        gotoPage(context, BasePage::create<TuCaoFormPage>(args));
}

} // namespace zv
