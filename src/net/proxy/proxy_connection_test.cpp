#include "net/proxy/proxy_connection_test.h"

#include "net/http_client.h"
#include "net/server_address_policy.h"

#include <QCoroTimer>
#include <QDebug>

#include <chrono>

namespace zv {

QCoro::Task<bool> ProxyConnectionTest::run(QString proxy, QString baseUrl)
{
    HttpClient client(baseUrl, kTimeoutSec);
    // Without the proxy the request would go straight out and test nothing.
    if (!client.useProxy(proxy))
        co_return false;
    co_await QCoro::sleepFor(std::chrono::milliseconds(kWaitMs));
    const HttpClient::Outcome out = co_await client.get(path());
    // The client hands over only 2xx replies; a redirect or a 400 is still
    // an answer of the server that came back through the proxy.
    const bool answered = !out.failure || out.failure->kind == HttpFailure::Kind::BadResponse;
    const bool ok = answered && out.httpStatus >= 200 && out.httpStatus <= 400;
    if (!ok) {
        qDebug().noquote() << "proxy test failed:" << ServerAddressPolicy::forLog(baseUrl)
                           << (out.httpStatus
                                   ? QStringLiteral("wrong status code:") + QString::number(out.httpStatus)
                               : out.failure ? out.failure->detail
                                             : QString());
    }
    co_return ok;
}

} // namespace zv
