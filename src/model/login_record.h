#pragma once

#include "model/read_result.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace zv {

/// One device on which the account is signed in, as the server lists them
/// for the device management page.
class LoginRecord final
{
public:
    std::optional<qint64> id;
    std::optional<qint64> time; // sign-in, epoch seconds
    std::optional<QString> deviceid;
    bool iscurrent = false; // the server marks this device as the current one
    std::optional<QString> name;

    /// Every key may be absent or null; "iscurrent" is true only for the
    /// integer 1. Other values of another kind fail.
    static ReadResult<LoginRecord> fromJson(const QJsonObject& json);

    /// Whether the record is this device's sign-in: marked current by the
    /// server, or its device id is this device's id.
    bool isCurrentLogin() const;
};

} // namespace zv
