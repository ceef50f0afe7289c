#pragma once

#include "model/billlist/abs_bill_group.h"

#include <optional>

namespace zv {

/// The bills of one credit-card statement period.
class BillGroupCredit final : public AbsBillGroup
{
public:
    qint64 time = 0;                  // epoch seconds of the bill that opened the group
    int statedate = 1;                // the card's statement day
    bool statein = false;             // true: a bill on the statement day closes that statement
    std::optional<QString> dateRange; // a cache that screens fill with getDateRange

    BillGroupCredit(qint64 time, int statedate, bool statein)
        : time(time), statedate(statedate), statein(statein)
    {
    }

    /// The two-digit statement month followed by the month word, kept.
    QString getTitle() const override;
    /// "Inflow:<in> Outflow:<out>" of the money that moved through the card.
    QString getTotal() const override;
    /// "02/15 - 03/14"; empty when the statement day is 1 or less.
    QString getDateRange() const;

    /// Money into the card, plain floating-point sum.
    static double inflowOf(const StatSet& stat);
    /// Money out of the card, plain floating-point sum.
    static double outflowOf(const StatSet& stat);

protected:
    QString buildCollapseKey() const override;

private:
    mutable std::optional<QString> m_title;
};

} // namespace zv
