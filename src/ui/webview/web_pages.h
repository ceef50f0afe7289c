#pragma once

namespace zv {

/// The link router's web destinations. A web page link opens its address,
/// with the client parameters appended, in the system's browser through
/// `UrlOpener` (the application shows no browser of its own); a feedback
/// link opens the native `TuCaoPage`.
class WebPages final
{
public:
    WebPages() = delete;

    static void registerPages();
};

} // namespace zv
