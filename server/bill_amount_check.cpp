#include "server/bill_amount_check.h"

#include "model/bill_extra.h"
#include "model/json_read.h"
#include "server/amount_limits.h"

#include <QList>
#include <QPair>

namespace zv::server {

std::optional<QString> BillAmountCheck::refusalOf(const QJsonObject& bill)
{
    const auto money = bill.constFind(QLatin1String("money"));
    if (money != bill.constEnd()) {
        // The app reads a bill's amount only as a JSON number; a text or null
        // would leave the bill out of every device's pull.
        if (!money->isDouble())
            return QStringLiteral("money is not a number");
        if (!AmountLimits::fits(money->toDouble()))
            return AmountLimits::reason(QStringLiteral("money"));
    }
    JsonReader reader(bill, "Bill");
    const std::optional<QJsonObject> extraJson = reader.nested(QStringLiteral("extra"));
    if (!reader.ok())
        return QStringLiteral("extra cannot be read: ") + reader.error();
    if (!extraJson)
        return std::nullopt;
    // Read as the app reads it, so that a text that is no number is refused
    // here rather than in every device's pull.
    const ReadResult<BillExtra> read = BillExtra::fromJson(*extraJson);
    if (!read.ok())
        return QStringLiteral("extra cannot be read: ") + read.error();
    const BillExtra& extra = *read;
    QList<QPair<QString, double>> amounts{{QStringLiteral("extra.transfee"), extra.transfee},
                                          {QStringLiteral("extra.baoxiaov"), extra.baoxiaov},
                                          {QStringLiteral("extra.refundv"), extra.refundv.value_or(0)}};
    for (const auto& [name, map] : {qMakePair(QStringLiteral("extra.rfds"), &extra.rfds),
                                    qMakePair(QStringLiteral("extra.bxs"), &extra.bxs)}) {
        if (*map) {
            for (const auto& [id, amount] : **map)
                amounts.append({name + QLatin1Char('.') + QString::number(id), amount});
        }
    }
    if (extra.curr) {
        amounts.append({QStringLiteral("extra.curr.sv"), extra.curr->srcValue});
        amounts.append({QStringLiteral("extra.curr.tv"), extra.curr->targetValue});
        amounts.append({QStringLiteral("extra.curr.bv"), extra.curr->baseValue});
    }
    for (const auto& [name, amount] : std::as_const(amounts)) {
        if (!AmountLimits::fits(amount))
            return AmountLimits::reason(name);
    }
    return std::nullopt;
}

} // namespace zv::server
