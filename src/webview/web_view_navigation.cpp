/*
 * Sorts the addresses the engine asks about by their scheme and passes only the loadable ones on
 * to the base class. The others answer false, so the view keeps its page while in-app and mail
 * links go to the application.
 */
#include "webview/web_view_navigation.h"

#include "ui/goto/goto_handler.h"
#include "ui/kit/outside_link.h"

#include <QDebug>
#include <QTimer>
#include <QWidget>

namespace zv {

WebViewNavigation::Decision WebViewNavigation::decide(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !url.host().isEmpty())
        return Decision::Load;
    if (scheme == QLatin1String("zvgoto"))
        return Decision::InAppLink;
    if (scheme == QLatin1String("mailto"))
        return Decision::MailProgram;
    // The engine's own blank page, before the first load.
    if (url.toString() == QLatin1String("about:blank"))
        return Decision::Load;
    return Decision::Refuse;
}

WebViewNavigation::WebViewNavigation(QWebEngineProfile* profile, QWidget* opener, QObject* parent)
    : QWebEnginePage(profile, parent), m_opener(opener)
{
}

bool WebViewNavigation::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    switch (decide(url)) {
    case Decision::Load:
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    case Decision::InAppLink: {
        // Not from inside the engine's call: the page it opens may close this one.
        QPointer<QWidget> opener = m_opener;
        const QString link = url.toString();
        // The timer belongs to this page, so the call is dropped if the page goes first; the
        // guarded pointer covers an opener that goes first.
        QTimer::singleShot(0, this, [opener, link] {
            if (opener)
                GotoHandler::openGoto(opener, link);
        });
        return false;
    }
    case Decision::MailProgram:
        // Only a clicked link starts the mail program; a redirect to a mail address is dropped.
        if (type == NavigationTypeLinkClicked)
            OutsideLink::open(m_opener, url.toString(), false);
        return false;
    case Decision::Refuse:
        break;
    }
    qDebug().noquote() << "web view: refused" << url.scheme() << "address";
    return false;
}

QWebEnginePage* WebViewNavigation::createWindow(WebWindowType)
{
    return this;
}

} // namespace zv
