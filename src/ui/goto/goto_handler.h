#pragma once

#include <QString>
#include <optional>

class QUrl;
class QUrlQuery;
class QWidget;

namespace zv {

/// Turns a link from outside the code (notices, version offers, help
/// answers) into an action: "zvgoto://<host>/<command>?url=..&title=.."
/// opens a page of the application, an http or https address goes to the
/// system browser unchanged (`OutsideLink`: when no browser opens it, the
/// user is told and may copy it), and any other text is taken as a bare
/// command word. An unknown command shows the "please upgrade" toast.
class GotoHandler final
{
public:
    GotoHandler() = delete;

    /// Whether the link was handled: false for a missing link and for an
    /// unknown command (or a page this build cannot open yet).
    static bool openGoto(QWidget* context, const std::optional<QString>& link);
    /// Runs the command of an in-app link: the path without its slashes,
    /// with the query parameters "url" and "title".
    static bool _goto(QWidget* context, const QUrl& address);
    /// Runs a bare command word without arguments.
    static bool _goto(QWidget* context, const QString& command);

    /// The in-app link that opens the address in the feedback web page:
    /// "zvgoto://<product domain>/open_txc?url=<address>&title=<title>",
    /// both values percent-encoded.
    static QString buildGotoUrl(const QString& url, const QString& title);
    /// The address of a page of the help site: the deployment's
    /// "help_site_url", "/" and `path`.
    static QString helpSiteUrl(const QString& path);

private:
    static bool run(QWidget* context, const QString& command, const QUrlQuery& query,
                    const QString& linkText);
};

} // namespace zv
