/*
 * Converts an account between JSON and its fields, and derives the day count and account text from
 * them. `fromJson` and `toJson` use the same ten keys, so a new field has to be added to both to
 * survive being stored and read back. `dayCount` may fill in `time`, and a later `toJson` then
 * writes that value.
 */
#include "model/user.h"

#include "core/clock.h"
#include "i18n/s.h"
#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

ReadResult<User> User::fromJson(const QJsonObject& json)
{
    if (!json.contains(QStringLiteral("id")))
        return ReadResult<User>::none();
    JsonReader r(json, "User");
    User u;
    u.id = r.text(QStringLiteral("id"));
    u.name = r.textOrNull(QStringLiteral("name"));
    u.avatar = r.textOrNull(QStringLiteral("avatar"));
    u.phone = r.textOrNull(QStringLiteral("phone"));
    u.email = r.textOrNull(QStringLiteral("email"));
    u.headerimg = r.textOrNull(QStringLiteral("headerimg"));
    u.time = r.integerOrNull(QStringLiteral("time"));
    u.platform = r.int32OrNull(QStringLiteral("platform"));
    u.weixinid = r.textOrNull(QStringLiteral("weixinid"));
    u.appleid = r.textOrNull(QStringLiteral("appleid"));
    return r.finish(std::move(u));
}

QJsonObject User::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), json::fromText(name)},
        {QStringLiteral("avatar"), json::fromText(avatar)},
        {QStringLiteral("phone"), json::fromText(phone)},
        {QStringLiteral("email"), json::fromText(email)},
        {QStringLiteral("headerimg"), json::fromText(headerimg)},
        {QStringLiteral("time"), json::fromInteger(time)},
        {QStringLiteral("platform"), json::fromInteger(platform)},
        {QStringLiteral("weixinid"), json::fromText(weixinid)},
        {QStringLiteral("appleid"), json::fromText(appleid)},
    };
}

int User::dayCount()
{
    const qint64 now = Clock::instance().nowSec();
    // The time is kept in the object, so later calls on it count from this moment instead of
    // starting again.
    if (!time)
        time = now;
    // Elapsed time, not calendar days: 36 hours are one day whatever the dates.
    const qint64 days = (now - *time) / (24 * 3600);
    // Division drops the part day: 47 hours give 1 and 48 hours give 2. Less than a day, or a
    // registration time ahead of the clock, also gives 1.
    return days <= 0 ? 1 : static_cast<int>(days);
}

QString User::getAccount() const
{
    static const QString none = QStringLiteral("--");
    // A missing platform becomes 0, which matches no case and so ends in the default.
    switch (platform.value_or(0)) {
    case kPlatformPhone:
        return phone.value_or(none);
    case kPlatformWeibo:
        return S::platform_weibo();
    case kPlatformQQ:
        return QStringLiteral("QQ");
    case kPlatformEmail:
        // An empty address is treated like a missing one, so the dashes appear instead of a blank.
        return email && !email->isEmpty() ? *email : none;
    case kPlatformWeChat:
        return S::platform_wechat();
    case kPlatformApple:
        return QStringLiteral("AppleID");
    default:
        return none;
    }
}

} // namespace zv
