/*
 * Gates requests that carry a password on the server address: the current client's base URL goes
 * to ServerAddressPolicy, and post sends the request or returns the refusal accordingly.
 */
#include "net/api/password_channel.h"

#include "net/abs_request.h"
#include "net/api/required_record.h"
#include "net/server_address_policy.h"

#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcPasswordChannel, "zv.net.password")

namespace zv {

bool PasswordChannel::isSecure(const QUrl& baseUrl)
{
    return ServerAddressPolicy::isSecureChannel(baseUrl);
}

bool PasswordChannel::currentIsSecure()
{
    return isSecure(QUrl(AbsRequest::getDio(std::nullopt)->baseUrl()));
}

APIResult PasswordChannel::refuse()
{
    qCWarning(lcPasswordChannel) << "a password is not sent over an unencrypted connection";
    return AbsRequest::refuseInsecure();
}

QCoro::Task<APIResult> PasswordChannel::post(CommonRequest request, QString requiredWhat,
                                             RequiredRecord::Presence present)
{
    // Checked at each post, not once at start, so the address in use at that moment decides.
    if (!currentIsSecure())
        co_return refuse();
    APIResult result = co_await request.post();
    // With an empty `requiredWhat` the reply is returned as it came, even a success without data.
    co_return requiredWhat.isEmpty() ? result
                                     : RequiredRecord::require(std::move(result), requiredWhat, present);
}

} // namespace zv
