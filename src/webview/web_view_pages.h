#pragma once

namespace zv {

/// Registers the link router's web destinations: "webview" links open
/// `WebViewPage`, "open_txc" links `TuCaoPage`. Where the web engine cannot
/// start (`WebEngineAvailability`), the address opens in the system browser
/// and feedback in the native form (`WebPages`), and the user is told once.
class WebViewPages final
{
public:
    WebViewPages() = delete;

    static void registerPages();
};

} // namespace zv
