#include "net/api/password_channel.h"

#include "core/toast.h"
#include "i18n/s.h"
#include "net/abs_request.h"
#include "net/api/required_record.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcPasswordChannel, "zv.net.password")

namespace zv {

bool PasswordChannel::isSecure(const QUrl& baseUrl)
{
    const QString scheme = baseUrl.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !baseUrl.host().isEmpty();
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = baseUrl.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool PasswordChannel::currentIsSecure()
{
    return isSecure(QUrl(AbsRequest::getDio(std::nullopt)->baseUrl()));
}

APIResult PasswordChannel::refuse()
{
    qCWarning(lcPasswordChannel) << "a password is not sent over an unencrypted connection";
    toast(S::network_error_common() + QStringLiteral(": (insecure connection)"));
    return APIResult::localFailure();
}

QCoro::Task<APIResult> PasswordChannel::post(CommonRequest request, QString requiredWhat)
{
    if (!currentIsSecure())
        co_return refuse();
    APIResult result = co_await request.post();
    co_return requiredWhat.isEmpty() ? result : RequiredRecord::require(std::move(result), requiredWhat);
}

} // namespace zv
