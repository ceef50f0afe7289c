#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zv::server {

/// Whether the amounts of a bill a client sends can be kept: its "money" and
/// every amount of its extension ("extra": fee or coupon, older-form
/// reimbursement and refund, the refunds and reimbursement records it names,
/// the amounts in its currencies) must be numbers the app reads, finite and
/// within `AmountLimits`. Keys the bill does not carry are not asked for.
class BillAmountCheck final
{
public:
    BillAmountCheck() = delete;

    /// Why the bill cannot be kept, naming the amount; none when every amount fits.
    static std::optional<QString> refusalOf(const QJsonObject& bill);
};

} // namespace zv::server
