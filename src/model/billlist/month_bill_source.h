#pragma once

#include "model/bill.h"
#include "model/stat/stat_set.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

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

    /// Where a list stands in a month read in parts: the last bill it holds.
    struct Position
    {
        qint64 time = 0;
        qint64 id = 0;
    };
    /// Up to `count` bills of the local month of `head` that come after the
    /// bill at `after` in the list's order (from the month's first without
    /// it), as `outlineOfMonth` gives them: a list that has the month's
    /// totals otherwise reads a screenful at a time. None when the source
    /// cannot read a month in parts or the read failed.
    virtual std::optional<Outline> partOfMonth(qint64 head, const std::optional<Position>& after, int count)
    {
        Q_UNUSED(head);
        Q_UNUSED(after);
        Q_UNUSED(count);
        return std::nullopt;
    }

    /// What a month-grouped list of one account shows of a whole month
    /// without holding its bills.
    struct MonthTotals
    {
        StatSet stat;              // the month's header figures, as `BillListTotals::add` gives them
        QMap<int, int> typeCounts; // bill type -> bills of that type
        qint64 bills = 0;          // the bills of the month
    };
    /// The totals of the local month of `head` for a list of account
    /// `listAsset` in `currency`, when the source keeps them and they are
    /// current; none when the month's bills must be read for them. By
    /// default none.
    virtual std::optional<MonthTotals> keptTotals(qint64 head, qint64 listAsset, const QString& currency)
    {
        Q_UNUSED(head);
        Q_UNUSED(listAsset);
        Q_UNUSED(currency);
        return std::nullopt;
    }

protected:
    MonthBillSource() = default;
    Q_DISABLE_COPY_MOVE(MonthBillSource)
};

} // namespace zv
