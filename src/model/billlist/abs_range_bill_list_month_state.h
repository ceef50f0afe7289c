#pragma once

// The state of a list read by month: private to AbsRangeBillList, in a header
// of its own to keep the list's source short.

#include "model/billlist/abs_range_bill_list.h"

#include <QHash>
#include <QList>
#include <QMap>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace zv {

struct AbsRangeBillList::MonthState
{
    /// The bills of an open month that are still outlines, found by address:
    /// a month of the busiest account holds thousands, all outlines at first,
    /// and only a screenful is ever looked up.
    class OpenMonthOutlines
    {
    public:
        OpenMonthOutlines() = default;
        explicit OpenMonthOutlines(const QList<std::shared_ptr<Bill>>& bills) { add(bills); }

        /// Takes more bills of the month, all outlines.
        void add(const QList<std::shared_ptr<Bill>>& bills)
        {
            m_bills.reserve(m_bills.size() + size_t(bills.size()));
            for (const auto& b : bills)
                m_bills.push_back({b.get(), true});
            m_left += size_t(bills.size());
            // Bills read one after the other mostly come in address order.
            const auto byAddress = [](const Entry& a, const Entry& b) {
                return std::less<const Bill*>()(a.bill, b.bill);
            };
            if (!std::is_sorted(m_bills.begin(), m_bills.end(), byAddress))
                std::sort(m_bills.begin(), m_bills.end(), byAddress);
        }

        bool isEmpty() const { return m_left == 0; }
        bool isPending(const Bill* bill) const
        {
            const auto it = find(bill);
            return it != m_bills.end() && it->pending;
        }
        /// Marks the bill of this month as an outline or not; false when it is
        /// not one of the month's bills or already so marked.
        bool mark(const Bill* bill, bool pending)
        {
            const auto it = find(bill);
            if (it == m_bills.end() || it->pending == pending)
                return false;
            m_bills[size_t(it - m_bills.begin())].pending = pending;
            if (pending)
                ++m_left;
            else
                --m_left;
            return true;
        }

    private:
        struct Entry
        {
            const Bill* bill;
            bool pending;
        };

        std::vector<Entry>::const_iterator find(const Bill* bill) const
        {
            const auto it =
                std::lower_bound(m_bills.begin(), m_bills.end(), bill, [](const Entry& e, const Bill* b) {
                    return std::less<const Bill*>()(e.bill, b);
                });
            return it != m_bills.end() && it->bill == bill ? it : m_bills.end();
        }

        std::vector<Entry> m_bills; // by address
        size_t m_left = 0;
    };

    /// An open month whose totals the source keeps: its bills are read a
    /// part at a time as the rows are wanted.
    struct Part
    {
        MonthBillSource::MonthTotals totals;
        QList<std::shared_ptr<Bill>> read; // in the list's order
        bool done = false;                 // every bill of the month read
    };

    /// A group of the rows to build, in the list's order.
    struct Planned
    {
        qint64 head = 0;
        std::shared_ptr<AbsBillGroup> group;
        bool open = false;
    };

    std::shared_ptr<MonthBillSource> source;
    QList<qint64> heads;
    QHash<qint64, QList<std::shared_ptr<Bill>>> open; // the bills of open groups read whole, by head
    QHash<qint64, Part> parts;                        // open groups read in parts, by head
    QHash<qint64, StatSet> closedTotals;              // totals read for closed headers, by head
    QHash<qint64, OpenMonthOutlines> outlined;        // open groups read in outline, by head
    QList<qint64> completed;                          // ids of outlines made whole
    QList<PartRead> partReads;                        // the parts read, in that order

    // The rows built so far: the groups before `nextGroup` are in the rows,
    // and of the group at `nextGroup` (a month read in parts, not yet to
    // its end) its header and its first `partShown` bills.
    QList<Planned> planned;
    qsizetype nextGroup = 0;
    qsizetype partShown = 0;
    bool groupShown = false;

    void reread()
    {
        heads = source->monthHeads();
        open.clear();
        parts.clear();
        closedTotals.clear();
        outlined.clear();
        completed.clear();
        partReads.clear();
        planned.clear();
    }

    /// Keeps the month's bills that are outlines as such. Reimbursement
    /// records are made whole at once: a pack row keeps copies of them.
    void track(qint64 head, const QList<std::shared_ptr<Bill>>& bills)
    {
        auto pending = outlined.find(head);
        if (pending == outlined.end())
            pending = outlined.insert(head, OpenMonthOutlines());
        pending->add(bills);
        QList<std::shared_ptr<Bill>> records;
        for (const auto& b : bills) {
            if (b->type == Bill::kBaoxiaoRecord)
                records << b;
        }
        if (!records.isEmpty() && source->complete(records)) {
            for (const auto& b : std::as_const(records)) {
                pending->mark(b.get(), false);
                completed << b->id;
            }
        }
    }

    /// Reads an open month whole.
    QList<std::shared_ptr<Bill>> readOpen(qint64 head)
    {
        MonthBillSource::Outline read = source->outlineOfMonth(head);
        if (!read.whole)
            track(head, read.bills);
        return std::move(read.bills);
    }

    /// Reads the next part of a month; false when the source reads no
    /// month in parts (only asked for a month's first part). A part that
    /// fails later is taken from the month read whole.
    bool readPart(qint64 head, Part& part, int count)
    {
        std::optional<MonthBillSource::Position> after;
        if (!part.read.isEmpty())
            after = MonthBillSource::Position{part.read.last()->time, part.read.last()->id};
        std::optional<MonthBillSource::Outline> more = source->partOfMonth(head, after, count);
        if (more) {
            partReads << PartRead{head, after, count};
            // Only a short part ends the month: the rows never trust a count.
            part.done = more->bills.size() < count;
        } else if (!after) {
            return false;
        } else {
            // The rest after the last bill held, from the whole reading.
            more = source->outlineOfMonth(head);
            const auto at = std::find_if(more->bills.cbegin(), more->bills.cend(),
                                         [id = after->id](const auto& b) { return b->id == id; });
            more->bills = at == more->bills.cend() ? QList<std::shared_ptr<Bill>>()
                                                   : more->bills.mid(at - more->bills.cbegin() + 1);
            part.done = true;
        }
        if (!more->whole)
            track(head, more->bills);
        part.read += more->bills;
        return true;
    }

    bool isOutline(const Bill* bill) const
    {
        for (const OpenMonthOutlines& month : outlined) {
            if (month.isPending(bill))
                return true;
        }
        return false;
    }

    /// Marks the bill of an open month as an outline again, or not; false
    /// when it is not one (or already so).
    bool mark(const Bill* bill, bool pending)
    {
        for (auto it = outlined.begin(); it != outlined.end(); ++it) {
            if (it->mark(bill, pending))
                return true;
        }
        return false;
    }

    bool anyOutline() const
    {
        for (const OpenMonthOutlines& month : outlined) {
            if (!month.isEmpty())
                return true;
        }
        return false;
    }
};

} // namespace zv
