#pragma once

#include "server/server_reply.h"

#include <QString>

#include <cmath>

namespace zv::server {

/// The amounts a client can send: finite and smaller than 10^8 in size (at
/// most eight digits before the decimal point), as the bill editor's keypad
/// and every amount field of the app allow. The service stores no other: a
/// value beyond them could only come from a client that is not the app, and
/// would be served back to every device of the user.
class AmountLimits final
{
public:
    AmountLimits() = delete;

    /// The first size that can no longer be entered.
    static constexpr double kBound = 100000000.0;
    static constexpr int kRefused = 1001;

    static bool fits(double value) { return std::isfinite(value) && std::fabs(value) < kBound; }

    /// Why an amount beyond the limits is refused; `what` names it ("the budget").
    static QString reason(const QString& what)
    {
        return what + QStringLiteral(" is beyond what can be entered (at most 99,999,999.99 in size)");
    }

    /// The refusal of an amount beyond the limits; `what` names it ("the budget").
    static ServerReply refusal(const QString& what) { return ServerReply::error(kRefused, reason(what)); }
};

} // namespace zv::server
