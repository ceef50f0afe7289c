/*
 * Reads one sign-in record from JSON and tells whether it is this device's. The reader goes
 * through the keys without stopping at a bad one, and finish answers with the record or the
 * failure.
 */
#include "model/login_record.h"

#include "core/configs.h"
#include "model/json_read.h"

namespace zv {

ReadResult<LoginRecord> LoginRecord::fromJson(const QJsonObject& json)
{
    JsonReader r(json, "LoginRecord");
    LoginRecord rec;
    rec.id = r.integerOrNull(QStringLiteral("id"));
    rec.time = r.integerOrNull(QStringLiteral("time"));
    rec.deviceid = r.textOrNull(QStringLiteral("deviceid"));
    rec.iscurrent = json::exactInteger(r.value(QStringLiteral("iscurrent"))) == 1;
    rec.name = r.textOrNull(QStringLiteral("name"));
    return r.finish(std::move(rec));
}

bool LoginRecord::isCurrentLogin() const
{
    if (iscurrent)
        return true;
    // An empty id is ruled out first, since it would equal an empty own id.
    return deviceid && !deviceid->isEmpty() && *deviceid == Configs::getDeviceID();
}

} // namespace zv
