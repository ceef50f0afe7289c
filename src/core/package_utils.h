#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace zv {

/// The identity of this build as the rest of the application reports it.
struct PackageInfo
{
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;
    QString buildSignature;
};

/// Who this build is: version, build number, identifier and market, the
/// client parameters added to web addresses and the user-agent text of the
/// in-app web pages. Everything except the application name is fixed by the
/// build; the identifier is a deployment setting ("package_id").
class PackageUtils final
{
public:
    static constexpr const char* kVersion = "4.1.1";
    static constexpr const char* kBuildNumber = "1260";
    static constexpr const char* kMarket = "darode";

    static PackageInfo getPackageInfoCompat();
    static QString version() { return QString::fromLatin1(kVersion); }
    static QString buildNumber() { return QString::fromLatin1(kBuildNumber); }
    static QString getMarket() { return QString::fromLatin1(kMarket); }
    static QString packageName();

    /// The client parameters as name and value pairs, in the order they are sent.
    static const QList<QPair<QString, QString>>& webParams();
    /// The address followed by "&zvclient=zelvik&zvvc=1260&os=7", with "?"
    /// put in between when the address has no query yet.
    static QString beautyWebUrl(const QString& url);
    /// ";name=value" for each client parameter, then ";" + the signed-in
    /// user's part + ";". The user part carries a digest that changes every
    /// second; it is empty when nobody is signed in.
    static QString getWebViewUserAgent();
};

} // namespace zv
