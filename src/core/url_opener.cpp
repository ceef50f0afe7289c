#include "core/url_opener.h"

#include <QDesktopServices>
#include <QUrl>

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

} // namespace

UrlOpener& UrlOpener::instance()
{
    return *g_opener;
}

void UrlOpener::setInstance(UrlOpener* opener)
{
    g_opener = opener ? opener : &g_desktopOpener;
}

} // namespace zv
