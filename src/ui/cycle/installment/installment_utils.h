#pragma once

#include "model/bill.h"
#include "model/category.h"
#include "model/installment.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// What an installment plan will do, computed on the device for display only:
// the split of a total over the periods, the preview bills of the payment
// plan and the next repayment date. The server makes the real bills with the
// same arithmetic, so the steps below are kept exactly as they are: plain
// IEEE doubles, one Decimal::div, truncation and std::round in that order.

namespace zv {

/// The most periods a payment plan shows.
inline constexpr int kInstallmentPlanMaxBills = 120;

/// The split of `total` over `count` periods (count at least 1) under the
/// remainder rule: "first" and "rndf" give (period 1, every later period),
/// "last" and "rnd" give (every period but the last, the last period). An
/// exact division gives (q, q) under any rule; an unknown rule (0, 0).
QPair<double, double> getInstallmentLeftValue(double total, int count, const QString& leftType);

/// One preview bill of a plan: spending, synced, at `time` (epoch seconds),
/// with the principal plus the interest as its money and a description
/// naming both in the interface's language. The category's id becomes `cateid` (-1 without one).
Bill generatePlanBill(qint64 time, const std::optional<Category>& category,
                      const std::optional<QString>& remark, double principal, double interest);

/// The plan's preview bills in period order, at most
/// kInstallmentPlanMaxBills: the first at the plan's start, the later ones at
/// local midnight of the start's day in each following month (the month's
/// last day when it is shorter). Amounts follow "lefttype" and "feetype",
/// always computed from the plan's totals over all its periods.
QList<Bill> generatePlanBills(const Installment& plan);

/// The next repayment day of a plan that started at `startInSec`, as local
/// midnight: the start's day of month in the month of `now` (or of the
/// start, when it lies ahead) while that day is still to come, else in the
/// month after; clamped to the month's length.
QDateTime getInstallmentNextRepeatDate(qint64 startInSec, const QDateTime& now);
/// The same, seen from Clock::instance().
QDateTime getInstallmentNextRepeatDate(qint64 startInSec);

/// How many periods of a plan starting on `start` lie behind `today`: whole
/// months are stepped back from today, today's day clamped to each month's
/// length, while the start lies before the step. 0 for a start after today.
int countInstallmentExecutedPeriods(const QDate& start, const QDate& today);

} // namespace zv
