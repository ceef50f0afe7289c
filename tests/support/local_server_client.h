#pragma once

// Header-only: it uses the net layer, so only tests of net and the layers
// above include it.

#include "core/core_hooks.h"
#include "core/deployment_config.h"
#include "core/server_host_config.h"
#include "net/abs_request.h"
#include "net/api/account_api.h"
#include "net/api/password_digest.h"
#include "net/api/register_form.h"
#include "net/login_data.h"
#include "net/net_hooks.h"
#include "server/local_server.h"

#include <QJsonObject>
#include <QString>

namespace zv::test {

/// Points the client at a local service run in the test's own process: its
/// deployment values (signing, hosts, storage) and its address, with a new
/// shared HTTP client.
inline void pointClientAt(server::LocalServer& server)
{
    const QJsonObject values = server.deployment();
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it->isString())
            DeploymentConfig::set(it.key(), it->toString());
    }
    ServerHostConfig::updateSelectHost(server.baseUrl());
    AbsRequest::dropSharedClient();
}

/// A signed-up user of the local service: the id and the login token.
struct ServiceCaller
{
    QString id;
    QString token;
};

/// Makes the client's calls as that user.
inline void actAs(const ServiceCaller& user)
{
    CoreHooks::userId = [id = user.id] { return id; };
    NetHooks::userToken = [token = user.token] { return std::optional<QString>(token); };
}

/// Signs a new user up by e-mail code and makes the client's calls as them;
/// an empty user when that fails.
inline ServiceCaller signUpOn(server::LocalServer& server, const QString& name, const QString& mail)
{
    QString code;
    server.onCodeSent = [&code](const QString&, const QString& sent) { code = sent; };
    if (QCoro::waitFor(AccountAPI().getVerifyCode(mail, AccountAPI::kCodeRegister)).ec !=
        std::optional<int>(200))
        return {};
    const RegisterForm form{name, 1, PasswordDigest::of(QStringLiteral("pw")), code, mail, std::nullopt};
    const APIResult result = QCoro::waitFor(AccountAPI().registerAccount(form));
    if (result.ec != std::optional<int>(200))
        return {};
    const LoginData login = result.dataAs<LoginData>();
    ServiceCaller user{login.user->id, *login.token};
    actAs(user);
    return user;
}

} // namespace zv::test
