/*
 * Sorts a link by its scheme and carries out what it asks for. openGoto() sends web addresses to
 * the system browser and the rest to a _goto() overload, which reduces it to a command and a query
 * for run(). That method tries the table of plain pages first, then the commands with handling of
 * their own. Application pages open through GotoPages, so a page without a registered opener ends
 * in the same toast and false result as an unknown command.
 */
#include "ui/goto/goto_handler.h"

#include "core/deployment_config.h"
#include "core/product_hosts.h"
#include "core/toast.h"
#include "i18n/s.h"
#include "ui/goto/goto_pages.h"
#include "ui/kit/outside_link.h"

#include <QDebug>
#include <QHash>
#include <QUrl>
#include <QUrlQuery>

namespace zv {

namespace {

const QString kScheme = QStringLiteral("zvgoto");

bool isWebScheme(const QString& scheme)
{
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// Keeps a missing parameter apart from an empty one: "title=" gives an empty string, no title
// gives nullopt. Full decoding undoes the encoding done in buildGotoUrl().
std::optional<QString> queryValue(const QUrlQuery& query, const QString& key)
{
    if (!query.hasQueryItem(key))
        return std::nullopt;
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

// Commands that need nothing from the query. An entry here is enough for run() to route the word,
// provided an opener is registered for its page.
const QHash<QString, GotoPage>& plainPages()
{
    static const QHash<QString, GotoPage> pages = {
        {QStringLiteral("open_budget"), GotoPage::BudgetManage},
        {QStringLiteral("open_import"), GotoPage::Import},
        {QStringLiteral("open_export"), GotoPage::Export},
        {QStringLiteral("open_lab"), GotoPage::Labs},
        {QStringLiteral("open_clear"), GotoPage::ClearBook},
        {QStringLiteral("open_setting"), GotoPage::Settings},
        {QStringLiteral("open_currency"), GotoPage::CurrencyManage},
        {QStringLiteral("open_book"), GotoPage::BookList},
        {QStringLiteral("open_repeat"), GotoPage::RepeatTaskTab},
        {QStringLiteral("open_calendar"), GotoPage::CalendarHub},
    };
    return pages;
}

bool notSupported(const QString& linkText)
{
    toast(S::goto_not_supported() + S::common_colon() + linkText);
    return false;
}

} // namespace

bool GotoHandler::openGoto(QWidget* context, const std::optional<QString>& link)
{
    if (!link)
        return false;
    const QUrl url(*link);
    // An invalid address gets an empty scheme and so falls through to the bare command, as does a
    // plain word like "open_budget". Another scheme also ends there and is reported as not
    // supported.
    const QString scheme = url.isValid() ? url.scheme() : QString();
    if (scheme.compare(kScheme, Qt::CaseInsensitive) == 0)
        return _goto(context, url);
    if (isWebScheme(scheme)) {
        // The address goes out exactly as written: no client parameters.
        OutsideLink::open(context, *link, false);
        return true;
    }
    return _goto(context, *link);
}

bool GotoHandler::_goto(QWidget* context, const QUrl& address)
{
    QString command = address.path(QUrl::FullyDecoded);
    // Every slash goes, not just the first: "/open_txc" becomes "open_txc" and "/a/b/" becomes
    // "ab". The host plays no part in the choice.
    command.remove(QLatin1Char('/'));
    return run(context, command, QUrlQuery(address), address.toString());
}

bool GotoHandler::_goto(QWidget* context, const QString& command)
{
    return run(context, command, QUrlQuery(), command);
}

bool GotoHandler::run(QWidget* context, const QString& command, const QUrlQuery& query,
                      const QString& linkText)
{
    if (const auto it = plainPages().constFind(command); it != plainPages().constEnd()) {
        GotoPageArgs args;
        // The recurring-bill tab and a calendar without a given month.
        args.initialTab = 0;
        args.year = 0;
        args.month = 0;
        if (!GotoPages::open(it.value(), context, args)) {
            qDebug().noquote() << "GotoHandler: no page registered for" << command;
            return notSupported(linkText);
        }
        return true;
    }
    if (command == QLatin1String("open_appstore")) {
        OutsideLink::open(context, helpSiteUrl(QStringLiteral("change-log/change_log_pc.html")), false);
        return true;
    }
    const bool webview = command == QLatin1String("webview");
    const bool tucao = command == QLatin1String("open_txc");
    const bool sysweb = command == QLatin1String("syswebview");
    if (!webview && !tucao && !sysweb)
        return notSupported(linkText);

    const QString target = queryValue(query, QStringLiteral("url")).value_or(QString());
    // A known command without an address counts as handled: nothing opens and no toast appears.
    if (target.isEmpty())
        return true;
    if (sysweb) {
        OutsideLink::open(context, target, false);
        return true;
    }
    const QUrl targetUrl(target);
    // Only web pages load inside the application: a file or script address
    // from a link would reach local data.
    if (!targetUrl.isValid() || !isWebScheme(targetUrl.scheme())) {
        qDebug().noquote() << "GotoHandler: not a web address:" << target;
        return true;
    }
    GotoPageArgs args;
    args.homeUrl = DeploymentConfig::value(QStringLiteral("web_home_url"));
    args.title = queryValue(query, QStringLiteral("title"));
    args.url = target;
    args.flag = true;
    args.userAgent = ProductHosts::webViewUserAgentFor(targetUrl);
    // Both commands share the same arguments and differ only in the page that receives them.
    if (!GotoPages::open(tucao ? GotoPage::TuCao : GotoPage::WebView, context, args)) {
        qDebug().noquote() << "GotoHandler: no page registered for" << command;
        return notSupported(linkText);
    }
    return true;
}

QString GotoHandler::helpSiteUrl(const QString& path)
{
    QString site = DeploymentConfig::value(QStringLiteral("help_site_url"));
    // Trailing slashes are cut so that exactly one joins the parts, given a path that does not
    // begin with a slash.
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site + QLatin1Char('/') + path;
}

QString GotoHandler::buildGotoUrl(const QString& url, const QString& title)
{
    const QString host = DeploymentConfig::value(QStringLiteral("goto_host"));
    // Unencoded, an "&" inside the address would end the url parameter early; "a&b" travels as
    // "a%26b". The encoded bytes are plain ASCII, so Latin-1 loses nothing.
    return kScheme + QStringLiteral("://") + host + QStringLiteral("/open_txc?url=") +
           QString::fromLatin1(QUrl::toPercentEncoding(url)) + QStringLiteral("&title=") +
           QString::fromLatin1(QUrl::toPercentEncoding(title));
}

} // namespace zv
