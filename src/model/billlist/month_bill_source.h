#pragma once

#include "model/bill.h"

#include <QList>

namespace zv {

/// Where a month-grouped list reads its bills one month at a time, so that
/// an account with most of a book's bills opens without reading them all.
class MonthBillSource
{
public:
    virtual ~MonthBillSource() = default;

    /// The time of the newest bill of every local month that has bills,
    /// newest month first.
    virtual QList<qint64> monthHeads() = 0;
    /// The bills of the local month of `head`, in the list's order.
    virtual QList<Bill> billsOfMonth(qint64 head) = 0;

protected:
    MonthBillSource() = default;
    Q_DISABLE_COPY_MOVE(MonthBillSource)
};

} // namespace zv
