/*
 * Decides which addresses may be handed on and holds the opener that does it. mayOpen() judges the
 * address alone and open() does not repeat that check, so a caller must ask mayOpen() first. The
 * opener in use sits behind a global pointer that starts at the desktop opener and returns there
 * on nullptr, so instance() has an object to give.
 */
#include "core/url_opener.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

namespace zv {

namespace {

class DesktopUrlOpener final : public UrlOpener
{
public:
    bool canOpen(const QUrl& url) override { return url.isValid() && !url.scheme().isEmpty(); }
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

DesktopUrlOpener g_desktopOpener;
UrlOpener* g_opener = &g_desktopOpener;

bool isMailAddress(const QString& address)
{
    // One plain address: no second recipient, no header or query smuggled
    // in through percent-encoding.
    static const QRegularExpression pattern(QStringLiteral(R"(^[^\s@?&,;:<>"()\[\]\\%/]+@[\w-]+(\.[\w-]+)*$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(address).hasMatch();
}

bool isAllowedMail(const QUrl& url)
{
    if (!url.host().isEmpty() || url.hasFragment() || !isMailAddress(url.path(QUrl::FullyDecoded)))
        return false;
    QSet<QString> seen;
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        Q_UNUSED(value)
        const QString field = key.toLower();
        // Names are compared in lower case, so "Subject=a&subject=b" counts as a repeat and is
        // refused.
        if ((field != QLatin1String("subject") && field != QLatin1String("body")) || seen.contains(field))
            return false;
        seen.insert(field);
    }
    return true;
}

} // namespace

bool UrlOpener::mayOpen(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return isAllowedMail(url);
    return false;
}

UrlOpener& UrlOpener::instance()
{
    return *g_opener;
}

void UrlOpener::setInstance(UrlOpener* opener)
{
    g_opener = opener ? opener : &g_desktopOpener;
}

} // namespace zv
