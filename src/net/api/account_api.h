#pragma once

#include "net/abs_request.h"
#include "net/api/apple_id_credential.h"
#include "net/api/password_digest.h"
#include "net/api/register_form.h"
#include "net/api_result.h"

#include <QCoroTask>
#include <QString>

namespace zv {

/// Server calls of the "account" controller: sign-in, registration,
/// sign-out, verification codes, passwords, binding and unbinding sign-in
/// methods, deleting the account and the list of signed-in devices.
/// Stateless: every call builds its own request and completes with the
/// `APIResult` (never an exception).
///
/// Passwords travel only as their digest and only to a secure address
/// (`PasswordChannel`): a call carrying one to a plain-http server fails
/// with code -1 and sends nothing. Calls whose caller stores the returned
/// user fail with code -1 when a successful reply holds no user.
class AccountAPI final
{
public:
    // Verification code kinds of getVerifyCode.
    static constexpr int kCodeRegister = 1;
    static constexpr int kCodeFindPassword = 2;
    static constexpr int kCodeBind = 3;

    /// `account/login`: "v" the account, "pwd" the password's digest. The
    /// error callback sees refusals first. Data: LoginData; a success
    /// without a user or a token fails (code -1).
    QCoro::Task<APIResult> login(const QString& account, const QString& password,
                                 AbsRequest::ErrorCallback onError = {}) const;
    /// `account/register`: "v" the form's JSON text, with the typed code.
    /// Data: LoginData, which must hold a user and a token like that of
    /// `login`. The error callback sees refusals first (`CodeRefusal`).
    QCoro::Task<APIResult> registerAccount(const RegisterForm& form, AbsRequest::ErrorCallback onError = {}) const;
    /// `account/logout`. No data.
    QCoro::Task<APIResult> logout(const QString& userId) const;
    /// `account/getverifycode`: "v" the account, "t" the kind. No data:
    /// nothing of the code comes back; the request that follows carries
    /// the typed code and the server checks it.
    QCoro::Task<APIResult> getVerifyCode(const QString& account, int kind) const;
    /// `account/setpwd`: "account", "code", "pwd" the new password's digest.
    /// No data. The error callback sees refusals first.
    QCoro::Task<APIResult> resetPassword(const QString& account, const PasswordDigest& password,
                                         const QString& code, AbsRequest::ErrorCallback onError = {}) const;
    /// `account/bindaccount`: "uid", "account", "code", "pwd" the digest of
    /// the password (of the empty text when binding without one). Data:
    /// User. The error callback sees refusals first.
    QCoro::Task<APIResult> bindAccount(const QString& userId, const QString& account, const QString& code,
                                       const QString& password, AbsRequest::ErrorCallback onError = {}) const;
    /// `account/bindapple`: "uid", "v" the credential's JSON text. Data: User.
    QCoro::Task<APIResult> bindApple(const QString& userId, const AppleIdCredential& credential,
                                     AbsRequest::ErrorCallback onError = {}) const;
    /// `account/unbind`: "pt" the sign-in kind (2 phone, 6 e-mail, 7 WeChat,
    /// 10 Apple ID). Data: User.
    QCoro::Task<APIResult> unbind(const QString& userId, int platform) const;
    /// `account/cancelaccount`: "pwd" the typed password's digest. No data.
    QCoro::Task<APIResult> deleteAccount(const QString& userId, const PasswordDigest& password) const;
    /// `account/cancelthirdaccount`: "pt", "ptuid" and "access_token" from
    /// the platform's authorisation; no "uid". No data.
    QCoro::Task<APIResult> deleteThirdAccount(int platform, const QString& platformUserId,
                                              const QString& accessToken) const;
    /// `account/loginrecords2`. Data: QList<LoginRecord>.
    QCoro::Task<APIResult> getLoginRecords(const QString& userId) const;
    /// `account/removelogin`: "did" the record's id, "v" its device id. No data.
    QCoro::Task<APIResult> removeLoginRecord(const QString& userId, qint64 recordId,
                                             const QString& deviceId) const;
};

} // namespace zv
