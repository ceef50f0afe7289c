#include "ui/webview/web_pages.h"

#include "core/shared_functions.h"
#include "ui/goto/goto_pages.h"
#include "ui/kit/page_helpers.h"
#include "ui/webview/tu_cao_page.h"

namespace zv {

void WebPages::registerPages()
{
    GotoPages::setOpener(GotoPage::WebView, [](QWidget*, const GotoPageArgs& args) {
        if (!args.url.isEmpty())
            openUrl(args.url, true);
    });
    GotoPages::setOpener(GotoPage::TuCao, [](QWidget* context, const GotoPageArgs& args) {
        if (!args.url.isEmpty())
            gotoPage(context, BasePage::create<TuCaoPage>(args));
    });
}

} // namespace zv
