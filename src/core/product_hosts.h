#pragma once

#include <QString>

class QUrl;

namespace zv {

/// The hosts of the product's own web pages (deployment setting
/// "product_hosts", comma-separated domains, sub-domains included). Only
/// their pages may learn who the signed-in user is.
class ProductHosts final
{
public:
    ProductHosts() = delete;

    static bool contains(const QUrl& url);
    /// Whether the host is one of the comma-separated domains or lies below
    /// one of them (case-insensitive).
    static bool hostInDomains(const QString& host, const QString& domainList);
    /// The user-agent text of an in-app web page showing the address: the
    /// full `PackageUtils::getWebViewUserAgent` for a product host, else the
    /// same text with an empty user part.
    static QString webViewUserAgentFor(const QUrl& url);
};

} // namespace zv
