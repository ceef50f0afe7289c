#pragma once

#include <QPair>
#include <QString>

namespace zv {

/// The arithmetic of an installment plan's periods, shared by the device's
/// preview and the service that books the period bills, so both give the
/// same amounts and dates. All amounts are plain IEEE doubles; the order of
/// the steps decides the cents and is kept as it is.
class InstallmentSchedule final
{
public:
    InstallmentSchedule() = delete;

    /// The split of `total` over `count` periods (count at least 1) under
    /// the remainder rule "first", "last", "rndf" or "rnd": q = Decimal::div,
    /// c = q truncated to cents; an exact q gives (q, q) under any rule;
    /// otherwise the remainder goes to period 1 ("first"/"rndf": the pair is
    /// (period 1, later periods)) or the last period ("last"/"rnd": (other
    /// periods, last period)); the rounding rules fall back to truncation
    /// when rounding up would leave a negative remainder. (0, 0) for an
    /// unknown rule.
    static QPair<double, double> split(double total, int count, const QString& leftType);

    struct Period
    {
        double principal = 0;
        double interest = 0;
    };
    /// The principal and interest of period `index` (0-based) of a plan of
    /// `count` periods. The interest follows "feetype": "ave" split like the
    /// principal under the same remainder rule, "first" or "last" all in that
    /// period, anything else none. An unknown remainder rule gives nothing.
    static Period period(int index, int count, double totalMoney, double totalFee, const QString& leftType,
                         const QString& feeType);

    /// The epoch seconds of period `index`: the start itself for period 0,
    /// else local midnight of the start's day of month `index` months later,
    /// clamped to that month's length (31 January: 29 February, 31 March).
    static qint64 periodTime(qint64 startInSec, int index);
};

} // namespace zv
