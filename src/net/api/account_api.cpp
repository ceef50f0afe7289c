/*
 * Turns each account action into one `CommonRequest` and returns the task of posting it. A method
 * takes a request preset with path and parser from `request`, adds its parameters and, where it
 * accepts one, the error callback, then picks the sending path. Registration and the calls with a
 * "pwd" parameter go through `PasswordChannel`, Apple binding and unbinding through
 * `RequiredRecord`, and the rest post directly. Nothing is kept between calls, and storing a
 * returned user or token is left to the caller.
 */
#include "net/api/account_api.h"

#include "net/api/json_text.h"
#include "net/api/password_channel.h"
#include "net/api/required_record.h"
#include "net/common_request.h"
#include "net/login_data.h"
#include "net/login_data_parser.h"
#include "net/parser/empty_parser.h"
#include "net/parser/login_record_list_parser.h"
#include "net/parser/user_parser.h"

namespace zv {

namespace {

const QString kUser = QStringLiteral("user");

// Takes the parser by value and moves it on, so the request holds a parser built just for it. The
// user id is left to the callers, because calls such as `login` and `resetPassword` go without
// one.
CommonRequest request(const QString& action, std::shared_ptr<AbsParser> parser)
{
    CommonRequest r;
    r.path(QStringLiteral("account"), action);
    r.parser = std::move(parser);
    return r;
}

// The sign-in stores both the user and the token; a reply short of either
// must not sign anyone in.
bool hasLogin(const QVariant& data)
{
    // An empty variant converts to a default-built `LoginData`, so it may be read before the
    // `isValid` test. A reply with a user but no token gives false.
    const LoginData login = data.value<LoginData>();
    return data.isValid() && login.user && login.token;
}

} // namespace

QCoro::Task<APIResult> AccountAPI::login(const QString& account, const QString& password,
                                         AbsRequest::ErrorCallback onError) const
{
    CommonRequest r = request(QStringLiteral("login"), std::make_shared<LoginDataParser>());
    r.value(account).param(QStringLiteral("pwd"), PasswordDigest::of(password).hex());
    // Must be set before the post below, which moves the request away; `r` is not to be used after
    // that.
    r.onRequestError = std::move(onError);
    return PasswordChannel::post(std::move(r), QStringLiteral("user or token"), hasLogin);
}

QCoro::Task<APIResult> AccountAPI::registerAccount(const RegisterForm& form, AbsRequest::ErrorCallback onError) const
{
    CommonRequest r = request(QStringLiteral("register"), std::make_shared<LoginDataParser>());
    r.value(form.toJsonText());
    r.onRequestError = std::move(onError);
    return PasswordChannel::post(std::move(r), QStringLiteral("user or token"), hasLogin);
}

QCoro::Task<APIResult> AccountAPI::logout(const QString& userId) const
{
    CommonRequest r = request(QStringLiteral("logout"), std::make_shared<EmptyParser>());
    r.userId(userId);
    return r.post();
}

QCoro::Task<APIResult> AccountAPI::getVerifyCode(const QString& account, int kind) const
{
    CommonRequest r = request(QStringLiteral("getverifycode"), std::make_shared<EmptyParser>());
    r.value(account).type(kind);
    return r.post();
}

// The account text, not a user id, names whose password changes. The password arrives already
// digested, unlike in `login`, so digesting it here again would send a different value.
QCoro::Task<APIResult> AccountAPI::resetPassword(const QString& account, const PasswordDigest& password,
                                                 const QString& code, AbsRequest::ErrorCallback onError) const
{
    CommonRequest r = request(QStringLiteral("setpwd"), std::make_shared<EmptyParser>());
    r.param(QStringLiteral("account"), account)
        .param(QStringLiteral("code"), code)
        .param(QStringLiteral("pwd"), password.hex());
    r.onRequestError = std::move(onError);
    return PasswordChannel::post(std::move(r));
}

// Digests the plain password itself, so "pwd" is part of the request even when the password is
// empty. `kUser` names the record that a successful reply has to hold.
QCoro::Task<APIResult> AccountAPI::bindAccount(const QString& userId, const QString& account,
                                               const QString& code, const QString& password,
                                               AbsRequest::ErrorCallback onError) const
{
    CommonRequest r = request(QStringLiteral("bindaccount"), std::make_shared<UserParser>());
    r.userId(userId)
        .param(QStringLiteral("account"), account)
        .param(QStringLiteral("code"), code)
        .param(QStringLiteral("pwd"), PasswordDigest::of(password).hex());
    r.onRequestError = std::move(onError);
    return PasswordChannel::post(std::move(r), kUser);
}

QCoro::Task<APIResult> AccountAPI::bindApple(const QString& userId, const AppleIdCredential& credential,
                                             AbsRequest::ErrorCallback onError) const
{
    CommonRequest r = request(QStringLiteral("bindapple"), std::make_shared<UserParser>());
    r.userId(userId).value(jsonText(credential.toJson()));
    r.onRequestError = std::move(onError);
    return RequiredRecord::post(std::move(r), kUser);
}

// The platform number is passed on unchecked: 6 goes out as "pt" 6.
QCoro::Task<APIResult> AccountAPI::unbind(const QString& userId, int platform) const
{
    CommonRequest r = request(QStringLiteral("unbind"), std::make_shared<UserParser>());
    r.userId(userId).param(QStringLiteral("pt"), platform);
    return RequiredRecord::post(std::move(r), kUser);
}

QCoro::Task<APIResult> AccountAPI::deleteAccount(const QString& userId, const PasswordDigest& password) const
{
    CommonRequest r = request(QStringLiteral("cancelaccount"), std::make_shared<EmptyParser>());
    r.userId(userId).param(QStringLiteral("pwd"), password.hex());
    return PasswordChannel::post(std::move(r));
}

QCoro::Task<APIResult> AccountAPI::deleteThirdAccount(int platform, const QString& platformUserId,
                                                      const QString& accessToken) const
{
    CommonRequest r = request(QStringLiteral("cancelthirdaccount"), std::make_shared<EmptyParser>());
    r.param(QStringLiteral("pt"), platform)
        .param(QStringLiteral("ptuid"), platformUserId)
        .param(QStringLiteral("access_token"), accessToken);
    return r.post();
}

QCoro::Task<APIResult> AccountAPI::getLoginRecords(const QString& userId) const
{
    CommonRequest r = request(QStringLiteral("loginrecords2"), std::make_shared<LoginRecordListParser>());
    r.userId(userId);
    return r.post();
}

// Names one login record by both its id and its device id, so the two arguments must come from the
// same record.
QCoro::Task<APIResult> AccountAPI::removeLoginRecord(const QString& userId, qint64 recordId,
                                                     const QString& deviceId) const
{
    CommonRequest r = request(QStringLiteral("removelogin"), std::make_shared<EmptyParser>());
    r.userId(userId).dataId(recordId).value(deviceId);
    return r.post();
}

} // namespace zv
