#pragma once

#include "webview/base_web_view_page.h"

namespace zv {

/// The page of a "webview" link: its address with the client parameters,
/// loaded with the client's user-agent text.
class WebViewPage final : public BaseWebViewPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebViewPage)

public:
    WebViewPage(Key key, const GotoPageArgs& args, QWidget* parent = nullptr);

protected:
    void openFallback(QWidget* context) override;
};

} // namespace zv
