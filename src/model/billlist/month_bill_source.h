#pragma once

#include "model/bill.h"

#include <QList>

#include <memory>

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

    /// The bills of a month as a list holds them, possibly in outline.
    struct Outline
    {
        QList<std::shared_ptr<Bill>> bills;
        bool whole = true; // false: outlines, to be made whole by `complete`
    };
    /// The bills of the local month of `head`, in the list's order, with
    /// at least what the list's totals and the shape of its rows need
    /// (type, amounts, accounts, pack, extension, images, sub-bills); the
    /// rows shown are made whole by `complete`. By default the whole bills.
    virtual Outline outlineOfMonth(qint64 head)
    {
        Outline whole;
        QList<Bill> read = billsOfMonth(head);
        whole.bills.reserve(read.size());
        for (Bill& b : read)
            whole.bills.append(std::make_shared<Bill>(std::move(b)));
        return whole;
    }
    /// Makes outlines of this source whole, in place, keeping their place
    /// in the list's rows; false when the read failed (they stay outlines).
    virtual bool complete(const QList<std::shared_ptr<Bill>>& bills)
    {
        Q_UNUSED(bills);
        return true;
    }

protected:
    MonthBillSource() = default;
    Q_DISABLE_COPY_MOVE(MonthBillSource)
};

} // namespace zv
