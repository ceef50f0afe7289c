#pragma once

#include <QPointer>
#include <QWebEnginePage>

class QWidget;

namespace zv {

/// The web view's navigation delegate: web addresses load in the view; an
/// in-app link ("zvgoto://…") opens its page of the application and a mail
/// link the system's mail program, both outside the view; anything else (a
/// file, a script, another program's scheme) is refused. A page that asks
/// for a new window gets this view.
class WebViewNavigation final : public QWebEnginePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebViewNavigation)

public:
    enum class Decision
    {
        Load,
        InAppLink,
        MailProgram,
        Refuse,
    };
    static Decision decide(const QUrl& url);

    /// `opener` is where in-app links open their pages.
    WebViewNavigation(QWebEngineProfile* profile, QWidget* opener, QObject* parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    QPointer<QWidget> m_opener;
};

} // namespace zv
