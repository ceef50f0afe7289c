#pragma once

#include "model/asset.h"
#include "model/credit_info.h"

#include <QList>

namespace zv {

/// One row of the grace-period list: a credit card with its current and
/// longest interest-free days and whether its reminder is on.
class GracePeriod final
{
public:
    Asset asset;
    int currentDays = 0;
    int maxDays = 0;
    bool remindEnabled = false;

    GracePeriod(Asset asset, int currentDays, int maxDays, bool remindEnabled)
        : asset(std::move(asset)), currentDays(currentDays), maxDays(maxDays), remindEnabled(remindEnabled)
    {
    }

    /// Days from today to the repayment date of a purchase made today, both
    /// counted. The statement day and the repayment day must be set (0
    /// otherwise). Dates past a month's end carry over into the next month.
    static int calculateCurrentGracePeriod(const CreditInfo& credit);
    /// The longest interest-free period in days, both ends counted: a
    /// purchase on the first day of the cycle that starts at this month's
    /// statement day (the day after it with `statein` 1), repaid with next
    /// month's bill. Same precondition.
    static int calculateMaxGracePeriod(const CreditInfo& credit);

    /// Sorts in place by current interest-free days, largest first.
    static void sort(QList<GracePeriod>& rows);
};

} // namespace zv
