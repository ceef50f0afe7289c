#pragma once

#include "net/api/apple_id_credential.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace zv {

/// The sign-in kits of other platforms (Sign in with Apple, Weibo, QQ): an
/// authorisation that returns an Apple ID credential, or the platform's user
/// id and access token. They confirm the deletion of an account bound to such
/// a platform and bind an Apple ID. This desktop has none of these kits: the
/// installed kit reports every platform unavailable; tests install a fake
/// that hands out fake credentials.
class SocialSignInKit
{
public:
    // Platform codes, as in a user's "platform" and the request field "pt".
    static constexpr int kPlatformWeibo = 3;
    static constexpr int kPlatformQQ = 5;
    static constexpr int kPlatformAppleId = 10;

    /// How an authorisation ended.
    enum class Status
    {
        Authorized,
        Unavailable,
        Cancelled,
        Failed
    };

    /// A Weibo or QQ authorisation: the platform's user id and access token.
    struct Authorization
    {
        Status status = Status::Unavailable;
        QString platformUserId;
        QString accessToken;
        QString error; // the kit's message for Failed
    };
    /// A Sign in with Apple authorisation.
    struct AppleAuthorization
    {
        Status status = Status::Unavailable;
        std::optional<AppleIdCredential> credential;
        QString error;
    };

    virtual ~SocialSignInKit() = default;

    /// Whether the platform's kit can be used on this device.
    virtual bool isAvailable(int platform) const = 0;
    /// Starts a Weibo or QQ authorisation and waits for its end.
    virtual QCoro::Task<Authorization> authorize(int platform) = 0;
    /// Starts a Sign in with Apple authorisation and waits for its end.
    virtual QCoro::Task<AppleAuthorization> authorizeAppleId() = 0;

    static SocialSignInKit& instance();
    /// Replaces the kit; nullptr restores the built-in one. The caller keeps ownership.
    static void setInstance(SocialSignInKit* kit);
};

} // namespace zv
