#pragma once

#include "db/bill_dao.h"
#include "db/bill_search_rows.h"
#include "db/db_result.h"
#include "model/bill.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zv {

/// Reads a search's result one month at a time, in the list's order, each
/// month with one statement over the books' arms bounded to that month, in
/// outline (`BillOutlineReader`), and folds it into a
/// `BillSearchRows::MonthPart`. It uses the connection of the thread it runs
/// on and holds nothing of another thread, so a worker with a connection of
/// its own can read while the UI thread shows the parts read so far.
class BillSearchReader final
{
public:
    /// The arms of a search (`BillDao::searchArms`), in that order; totals
    /// in `convertCurrency`.
    BillSearchReader(QList<BillDao::Conditions> arms, bool newestFirst, QString convertCurrency);

    /// The next month that has results; none once every month is read
    /// (then `isComplete`).
    DbResult<std::optional<BillSearchRows::MonthPart>> readNext();
    bool isComplete() const { return m_complete; }

    /// Folds one month's bills, in the list's order, into a part.
    static BillSearchRows::MonthPart fold(const QList<std::shared_ptr<Bill>>& bills,
                                          const std::optional<QString>& convertCurrency);

private:
    DbResult<QList<std::shared_ptr<Bill>>> readMonth(qint64 start, qint64 end) const;
    DbResult<void> findEdges();

    QList<BillDao::Conditions> m_arms;
    bool m_desc;
    std::optional<QString> m_convert;
    bool m_complete = false;
    bool m_edgesKnown = false;
    qint64 m_oldest = 0;
    qint64 m_newest = 0;
    qint64 m_next = 0; // a time in the next month to read
};

} // namespace zv
