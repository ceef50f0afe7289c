#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace zv {

struct GotoPageArgs;

/// What an in-app web page asks of the web view: a GET of the address with
/// the client parameters appended and the client's user-agent text, or, for
/// the feedback service, a POST of the description of the user and the
/// client as JSON.
struct WebPageRequest
{
    QUrl url;
    bool post = false;
    QByteArray body;
    QByteArray contentType;
    /// Appended to the engine's own user agent.
    QString userAgent;
    /// The page's plain form takes the application's look (`WebFormLook`).
    bool appLook = false;

    /// The web page of a "webview" link: `PackageUtils::beautyWebUrl` of
    /// its address, with the user-agent text the router fetched for it.
    static WebPageRequest forPage(const GotoPageArgs& args);
    /// The feedback page of an "open_txc" link: its address, posted the
    /// feedback parameters (`TuCaoState::loadParams`) as JSON text with the
    /// members in their order; its form looks like the application's own.
    static WebPageRequest forFeedback(const GotoPageArgs& args);
};

} // namespace zv
