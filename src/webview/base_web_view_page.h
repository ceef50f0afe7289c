#pragma once

#include "ui/goto/goto_pages.h"
#include "ui/kit/base_page.h"
#include "ui/webview/web_page_request.h"

#include <QString>

class QAbstractButton;
class QStackedLayout;
class QWebEngineProfile;
class QWebEngineView;

namespace zv {

class EmptyListHintWidget;
class WebViewNavigation;
class ZVAppBar;

/// A web page inside the application: a title bar (back, the title, close)
/// over the web view, which loads the page's request in a profile of its
/// own that keeps nothing after the page (no cookies, no cache on disk).
/// The title is the one the loaded page reports, else the link's title.
/// A request with `appLook` gives the page's plain form the application's
/// look (`WebFormLook`), following the theme while the page is shown.
/// Back goes back in the view's history first, then closes the page. A load
/// that fails shows a hint with "Try Again"; a renderer that cannot run
/// marks the engine broken for this process and hands the page to its
/// fallback (the system browser, or the native form).
class BaseWebViewPage : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseWebViewPage)

public:
    ~BaseWebViewPage() override;

    const WebPageRequest& request() const { return m_request; }
    const GotoPageArgs& args() const { return m_args; }
    ZVAppBar* appBar() const { return m_appBar; }
    QWebEngineView* view() const { return m_view; }
    EmptyListHintWidget* failureHint() const { return m_failure; }
    /// The title the loaded page reports; empty before one.
    QString reportedTitle() const { return m_reportedTitle; }
    /// The title bar's text now.
    QString shownTitle() const;
    /// The title bar's back: a step back in the view's history while it has
    /// one, else the page closes.
    void goBack();

Q_SIGNALS:
    /// A load ended, well or not.
    void loadEnded(bool ok);

protected:
    BaseWebViewPage(Key key, const GotoPageArgs& args, WebPageRequest request, QWidget* parent = nullptr);

    void initState() override;
    void changeEvent(QEvent* event) override;
    /// What opens in this page's place where the engine cannot run.
    virtual void openFallback(QWidget* context) = 0;

private:
    void load();
    void showTitle();
    void onRendererGone(bool atStart);
    /// Gives the page the application's look in the theme in use (see
    /// `WebPageRequest::appLook`), for the pages to come and the one shown.
    void applyLook();
    /// Leaves for the page's fallback and says so once.
    void fallBack();

    GotoPageArgs m_args;
    WebPageRequest m_request;
    ZVAppBar* m_appBar = nullptr;
    QStackedLayout* m_body = nullptr;
    QWebEngineProfile* m_profile = nullptr;
    WebViewNavigation* m_page = nullptr;
    QWebEngineView* m_view = nullptr;
    EmptyListHintWidget* m_failure = nullptr;
    QString m_reportedTitle;
    bool m_everLoaded = false;
};

} // namespace zv
