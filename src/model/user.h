#pragma once

#include "model/read_result.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace zv {

/// The signed-in account as the server describes it. The account service
/// keeps the current one and stores its JSON form (encrypted).
class User final
{
public:
    static constexpr int kPlatformPhone = 2;
    static constexpr int kPlatformWeibo = 3;
    static constexpr int kPlatformQQ = 5;
    static constexpr int kPlatformEmail = 6;
    static constexpr int kPlatformWeChat = 7;
    static constexpr int kPlatformApple = 10;

    QString id;
    std::optional<QString> name;
    std::optional<QString> avatar;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> headerimg;
    std::optional<qint64> time;  // registration, epoch seconds
    std::optional<int> platform; // how the account signs in (kPlatform...)
    std::optional<QString> weixinid;
    std::optional<QString> appleid;

    User() = default;
    explicit User(QString id) : id(std::move(id)) {}

    /// None for an object without "id"; "id" must be a text, every other key
    /// may be absent or null; a value of another kind fails.
    static ReadResult<User> fromJson(const QJsonObject& json);
    /// Every key, nulls included; the form the account service stores.
    QJsonObject toJson() const;

    /// Whole days since registration, at least 1. A user without a
    /// registration time is given the current time as registration time.
    int dayCount();

    /// The account shown for the user: the phone number, the e-mail address,
    /// or the name of the sign-in platform; "--" when there is none.
    QString getAccount() const;

    bool operator==(const User&) const = default;
};

} // namespace zv
