/*
 * Builds a JSON description of the user and the client, adds the feedback text and posts it to the
 * form's address. The static functions form a chain that needs no instance: the parameters are
 * collected as ordered pairs, the content is appended, and the pairs are written out as text. Only
 * send uses the object's state, a flag that lets one post run at a time.
 */
#include "ui/webview/tu_cao_state.h"

#include "core/device_utils.h"
#include "core/package_utils.h"
#include "core/product_hosts.h"
#include "core/toast.h"
#include "core/zv_money_formatter.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/http_client.h"
#include "net/server_address_policy.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPointer>

namespace zv {

namespace {

constexpr int kFeedbackTimeoutSec = 20;

// Returns the text as a quoted JSON string. For a"b the array is ["a\"b"], and cutting its first
// and last byte leaves "a\"b".
QByteArray feedbackJsonText(const QString& text)
{
    // A one-element array gives the text its JSON escaping; the brackets go.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

TuCaoState::TuCaoState(QUrl url, QObject* parent) : QObject(parent), m_url(std::move(url)) {}

bool TuCaoState::mayCarryProfile(const QUrl& url)
{
    return ProductHosts::contains(url) && ServerAddressPolicy::isSecureChannel(url);
}

// The client's details are added for any address; the user's three only after mayCarryProfile has
// allowed it.
TuCaoState::Params TuCaoState::loadParams(const QUrl& url)
{
    Params params;
    const std::optional<User>& user = AccountManager::instance().user();
    if (user && mayCarryProfile(url)) {
        QString openid = user->id;
        const qsizetype u = openid.indexOf(QLatin1Char('u'));
        // Only the first "u" is replaced, wherever it stands: "u12u" becomes "tc12u". An id
        // without one goes unchanged.
        if (u >= 0)
            openid.replace(u, 1, QStringLiteral("tc"));
        params << QPair<QString, QString>{QStringLiteral("nickname"), user->name.value_or(QString())};
        params << QPair<QString, QString>{QStringLiteral("avatar"), user->avatar.value_or(QString())};
        params << QPair<QString, QString>{QStringLiteral("openid"), openid};
    }
    const PackageInfo info = PackageUtils::getPackageInfoCompat();
    const QLocale locale = QLocale::system();
    params << QPair<QString, QString>{QStringLiteral("clientInfo"), QStringLiteral("Windows")};
    params << QPair<QString, QString>{QStringLiteral("clientVersion"),
                                      info.version + QLatin1Char('-') + info.buildNumber};
    params << QPair<QString, QString>{QStringLiteral("os"), QString()};
    params << QPair<QString, QString>{
        QStringLiteral("customInfo"),
        QStringLiteral("package_") + info.packageName + QStringLiteral("/market_") +
            PackageUtils::getMarket() + QStringLiteral(";code=") +
            ZVMoneyFormatter::getLocalCode().value_or(QString()) + QStringLiteral(";lang=") +
            QLocale::languageToCode(locale.language()) + QStringLiteral(";country=") +
            QLocale::territoryToCode(locale.territory()) + QStringLiteral(";timezoneoffset=") +
            QString::number(DeviceUtils::getTimeZoneOffsetInSec())};
    return params;
}

// Written by hand because QJsonObject sorts its keys, which would lose the order of the pairs.
QByteArray TuCaoState::jsonText(const Params& params)
{
    QByteArray out("{");
    for (const auto& [name, value] : params)
        out += feedbackJsonText(name) + ':' + feedbackJsonText(value) + ',';
    // Each member ends in a comma, so the last one is cut. With no parameters there is none to cut
    // and the result is {}.
    if (out.endsWith(','))
        out.chop(1);
    return out + '}';
}

QByteArray TuCaoState::body(Params params, const QString& content)
{
    params << QPair<QString, QString>{QStringLiteral("content"), content};
    return jsonText(params);
}

QCoro::Task<bool> TuCaoState::send(QString content)
{
    // The flag is set before the first suspension, so a second call made during the wait returns
    // here.
    if (m_sending)
        co_return false;
    if (content.trimmed().isEmpty()) {
        toast(S::tucao_empty());
        co_return false;
    }
    m_sending = true;
    Q_EMIT changed();
    const QByteArray payload = body(loadParams(m_url), content);
    // The client takes a base and a relative path, so the address is split: the base keeps scheme
    // and host and ends in a slash, while "/a/b" with the query "x=1" becomes "a/b?x=1". The
    // encoded forms keep escaped characters escaped.
    const QString base =
        m_url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString() +
        QLatin1Char('/');
    QString path = m_url.path(QUrl::FullyEncoded);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (m_url.hasQuery())
        path += QLatin1Char('?') + m_url.query(QUrl::FullyEncoded);
    HttpClient client(base, kFeedbackTimeoutSec);
    QPointer<TuCaoState> self(this);
    HttpClient::Headers headers;
    headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
    const HttpClient::Outcome out = co_await client.post(path, headers, payload);
    // The state may be destroyed while the post runs, so no member may be touched before this
    // test.
    if (!self)
        co_return false;
    // Cleared before the outcome is looked at, so that a failed post can be tried again.
    m_sending = false;
    Q_EMIT changed();
    if (out.failure) {
        qDebug().noquote() << "feedback not sent to" << ServerAddressPolicy::forLog(m_url.toString())
                           << out.failure->detail;
        toastError(S::tucao_send_failed());
        co_return false;
    }
    toast(S::tucao_sent());
    co_return true;
}

} // namespace zv
