#pragma once

#include "model/bill.h"
#include "model/currency_values.h"

#include <QJsonObject>
#include <QList>

namespace zv {

/// How a received reimbursement is shared over the chosen reimbursable
/// bills, oldest first (time, then pack id, then id). Each bill but the last
/// takes its open amount (never below 0) while the rest lasts; the last takes
/// what is left, so the parts always add up to what was received. Every step
/// is rounded to cents through `Decimal`.
class BaoxiaoSplit final
{
public:
    BaoxiaoSplit() = delete;

    /// The chosen bills in the order the amount is shared over them.
    static QList<Bill> ordered(QList<Bill> bills);
    /// The split sent to the server: bill id (decimal text) to {"money": part}
    /// without conversion values, else to {"curr": {ss, sv, ts, tv, bs, bv}}
    /// with the received source, target and base values shared in the
    /// ratio of the conversion (`amount` then is not used). A bill whose
    /// converted parts would fall below 0 gets no member.
    static QJsonObject build(const QList<Bill>& bills, double amount, const CurrencyValues* values);
};

} // namespace zv
