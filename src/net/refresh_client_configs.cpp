#include "net/refresh_client_configs.h"

#include "core/api_configs.h"
#include "core/kv.h"
#include "core/shared_functions.h"
#include "core/user_api_configs.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/client_api.h"
#include "net/parser/json_number.h"

#include <QDebug>
#include <QJsonObject>

#include <exception>

namespace zv {

namespace {

const QString kStampKey = QStringLiteral("time_refresh_client_configs");
const QString kVersionKey = QStringLiteral("client_config_version");
const QString kInstalledKey = QStringLiteral("app_has_installed");
constexpr qint64 kIntervalMs = 4LL * 60 * 60 * 1000;

// An object member that may be absent (or null); none for those, an error
// text for a member of another kind.
bool readObject(const QJsonObject& data, const QString& key, std::optional<QJsonObject>& out, QString& error)
{
    const QJsonValue v = data.value(key);
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isObject()) {
        error = key + QStringLiteral(" is not an object");
        return false;
    }
    out = v.toObject();
    return true;
}

// Stores the parts of a code-200 reply in the order the server means them.
// False (with the reason) when a part cannot be read; what was stored before
// that part stays.
bool applyReply(const QJsonObject& data, const QString& askingUser, bool notify, QString& error)
{
    std::optional<QJsonObject> configs;
    if (!readObject(data, QStringLiteral("configs"), configs, error))
        return false;
    if (configs) {
        const auto version = jsonWholeNumber(configs->value(QStringLiteral("version")));
        if (!version) {
            error = QStringLiteral("configs.version is not a number");
            return false;
        }
        KV::saveSysInt(kVersionKey, *version);
        ApiConfigs::saveConfigs(*configs);
    }

    // Sign-out or another sign-in while the call ran: the user's parts and
    // the stamp belong to someone who is no longer here.
    if (AccountManager::instance().userId() != askingUser) {
        qDebug().noquote() << "refreshClientConfigs: the signed-in user changed during the call,"
                           << "user parts dropped";
        return true;
    }

    std::optional<QJsonObject> userInfo;
    if (!readObject(data, QStringLiteral("userinfo"), userInfo, error))
        return false;
    if (userInfo) {
        ReadResult<User> user = User::fromJson(*userInfo);
        if (!user.ok()) {
            error = QStringLiteral("userinfo: ") + user.error();
            return false;
        }
        // Only a signed-in user's own record: a record for nobody would sign
        // someone in without a login token.
        if (user.hasValue() && !askingUser.isEmpty() && user->id == askingUser)
            AccountManager::instance().updateInfo(std::move(user).optional(), notify);
        else if (user.hasValue())
            qDebug().noquote() << "refreshClientConfigs: userinfo of another user ignored";
    }

    std::optional<QJsonObject> userConfigs;
    if (!readObject(data, QStringLiteral("userconfigs"), userConfigs, error))
        return false;
    if (userConfigs)
        UserApiConfigs::saveConfigs(*userConfigs);

    recordExpire(kStampKey);
    return true;
}

} // namespace

QCoro::Task<void> refreshClientConfigs(bool notify)
{
    try {
        if (!isExpired(kStampKey, kIntervalMs)) {
            qDebug() << "refreshClientConfigs: refreshed less than 4 hours ago";
            co_return;
        }
        const bool firstInstall = !KV::getSysBool(kInstalledKey);
        const qint64 version = KV::getSysInt(kVersionKey, -1);
        const QString uid = AccountManager::instance().userId();

        const APIResult result = co_await ClientAPI::init(uid, version, firstInstall);
        if (result.isSuccess()) {
            QString error;
            if (!applyReply(result.json.value_or(QJsonObject()), uid, notify, error)) {
                qDebug().noquote() << "refreshClientConfigs: reply not read:" << error;
                co_return;
            }
        }
        if (firstInstall)
            KV::saveSysBool(kInstalledKey, true);
    } catch (const std::exception& e) {
        qDebug().noquote() << "refreshClientConfigs:" << e.what();
    }
}

} // namespace zv
