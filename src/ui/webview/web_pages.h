#pragma once

class QWidget;

namespace zv {

struct GotoPageArgs;

/// The link router's web destinations without the in-app web view: a web
/// page link opens its address, with the client parameters appended, in
/// the system's browser through `OutsideLink`; a feedback link opens the
/// native `TuCaoFormPage`. The in-app pages (`WebViewPages`, a layer above)
/// fall back to these where the web engine cannot start.
class WebPages final
{
public:
    WebPages() = delete;

    /// Registers these forms as the router's openers.
    static void registerPages();
    /// `context` carries the dialog shown when no browser opens the address.
    static void openInBrowser(QWidget* context, const GotoPageArgs& args);
    static void openFeedbackForm(QWidget* context, const GotoPageArgs& args);
};

} // namespace zv
