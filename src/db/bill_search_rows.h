#pragma once

#include "db/bill_dao.h"
#include "db/db_result.h"
#include "model/bill.h"
#include "model/billlist/abs_bill_group.h"
#include "model/stat/stat_set.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace zv {

class BillSearchReader;

/// The rows of a search's result list, grouped by local month as the month
/// list groups them, without holding the bills: a search over every book
/// can match a million bills, of which a screenful is drawn.
///
/// The search is read one month at a time by a `BillSearchReader`, on any
/// thread with a connection of its own: a month leaves its bills' ids, the
/// shape of its rows (a header per month, a row per bill, a row per run of
/// one pack's reimbursement records) and its totals, computed by the
/// database, in a `MonthPart`; no bill is read for it. The parts are added in
/// the list's order (`append`), where the rows are shown; `readNextMonth`
/// does both on the calling thread. The rows a view shows are read whole by
/// their ids (`readRows`).
class BillSearchRows final
{
public:
    enum class Kind : quint8
    {
        Group,
        Bill,
        Pack,
    };
    struct Row
    {
        qint32 first = 0; // a group: its month; a bill or pack: its first id
        qint32 count = 0; // the ids of the row (a pack's records)
        Kind kind = Kind::Bill;
        bool groupLast = false;
    };
    struct Month
    {
        qint64 head = 0;       // the time of the month's first bill in the list's order
        qint64 monthStart = 0; // the month's first second
        int row = 0;           // the header's row
        StatSet stat;
        /// Whether `stat` holds the month's totals: a first screen's months
        /// are shown before their totals are read.
        bool totalsKnown = true;
    };

    /// One month of the result, folded: its bills' ids in the list's order,
    /// its rows after the header (a bill row's `first` counts from the
    /// month's first id) and its totals.
    struct MonthPart
    {
        qint64 head = 0;
        qint64 monthStart = 0;
        std::vector<qint64> ids;
        std::vector<Row> rows;
        StatSet stat;
        QMap<int, int> typeCounts;
        /// False for a month handed out before its totals (`stat` and
        /// `typeCounts` empty): a `MonthTotals` of it follows.
        bool totalsKnown = true;
    };
    /// The totals of a month handed out before them.
    struct MonthTotals
    {
        qint64 monthStart = 0;
        StatSet stat;
        QMap<int, int> typeCounts;
    };

    /// The arms of a search (`BillDao::searchArms`), in that order; totals
    /// in `currency` (the base currency when none).
    BillSearchRows(QList<BillDao::Conditions> arms, bool newestFirst, std::optional<QString> currency);
    ~BillSearchRows();

    /// Reads the next month that has results on the calling thread's
    /// connection and adds it; false once every month is read (then
    /// `isComplete`).
    DbResult<bool> readNextMonth();
    /// Adds the next month read elsewhere (months in the list's order).
    void append(MonthPart part);
    /// Gives a month added before its totals those totals; a month unknown,
    /// or whose totals are in, is left as it is.
    void setTotals(const MonthTotals& totals);
    /// The months handed out, up to that many rows, before their totals
    /// (`readNextMonth`; none by default). Set before the first month is read.
    void setQuickRows(int rows) { m_quickRows = rows; }
    /// Every month is in.
    void setComplete() { m_complete = true; }
    bool isComplete() const { return m_complete; }
    const std::optional<QString>& currency() const { return m_currency; }
    const QList<BillDao::Conditions>& arms() const { return m_arms; }
    bool newestFirst() const { return m_desc; }

    int rowCount() const { return int(m_rows.size()); }
    const Row& row(int index) const { return m_rows[size_t(index)]; }
    const QList<Month>& months() const { return m_months; }
    /// The header of a group row's month, made when first asked.
    std::shared_ptr<AbsBillGroup> group(int monthIndex) const;

    /// The totals of the months read so far whose totals are in.
    const StatSet& total() const { return m_total; }
    /// Whether every month read so far has its totals.
    bool totalsKnown() const { return m_awaitingTotals == 0; }
    /// The number of bills of each type read so far (months with totals).
    const QMap<int, int>& typeCounts() const { return m_typeCounts; }
    /// The number of bills read so far.
    qint64 billCount() const { return qint64(m_ids.size()); }
    /// The id of the bill at a place in the list's order (records one by one).
    qint64 billId(qint64 at) const { return m_ids[size_t(at)]; }

    /// The bills of the rows from `from` (inclusive) to `to` (exclusive),
    /// whole, one per row: none for a header or a bill gone since it was
    /// indexed; a pack row as the pack of its records.
    DbResult<QList<std::shared_ptr<Bill>>> readRows(int from, int to) const;

private:
    std::unique_ptr<BillSearchReader> m_reader; // for readNextMonth, made when first asked
    QList<BillDao::Conditions> m_arms;
    bool m_desc;
    std::optional<QString> m_currency;
    bool m_complete = false;
    int m_quickRows = 0;
    int m_awaitingTotals = 0; // months added before their totals
    std::vector<qint64> m_ids;
    std::vector<Row> m_rows;
    QList<Month> m_months;
    mutable QMap<int, std::shared_ptr<AbsBillGroup>> m_groups;
    StatSet m_total;
    QMap<int, int> m_typeCounts;
};

} // namespace zv
