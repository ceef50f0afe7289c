/*
 * Turns a link's arguments into the request that a web view loads, either a plain GET or a
 * feedback POST.
 */
#include "ui/webview/web_page_request.h"

#include "core/package_utils.h"
#include "ui/goto/goto_pages.h"
#include "ui/webview/tu_cao_state.h"

namespace zv {

WebPageRequest WebPageRequest::forPage(const GotoPageArgs& args)
{
    WebPageRequest request;
    request.url = QUrl(PackageUtils::beautyWebUrl(args.url));
    request.userAgent = args.userAgent;
    return request;
}

WebPageRequest WebPageRequest::forFeedback(const GotoPageArgs& args)
{
    WebPageRequest request;
    request.url = QUrl(args.url);
    request.post = true;
    // The address must be set first, because loadParams judges by it whether the user's details
    // may go along.
    request.body = TuCaoState::jsonText(TuCaoState::loadParams(request.url));
    request.contentType = QByteArrayLiteral("application/json");
    // The service's form is part of the application to the user.
    request.appLook = true;
    return request;
}

} // namespace zv
