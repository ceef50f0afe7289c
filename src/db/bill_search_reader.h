#pragma once

#include "db/bill_dao.h"
#include "db/bill_search_rows.h"
#include "db/db_result.h"
#include "model/bill.h"

#include <QList>
#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zv {

/// Reads a search's result one month at a time, in the list's order, with
/// statements over the books' arms bounded to a span of months: the ids and
/// the shape of the rows from a few columns of each bill, the months' totals
/// computed by the database (`BillSearchTotals`), each month into a
/// `BillSearchRows::MonthPart`. It uses the connection of the thread it runs
/// on and holds nothing of another thread, so a worker with a connection of
/// its own can read while the UI thread shows the parts read so far.
///
/// The months of a first screen (`setQuickRows`) are handed out before their
/// totals, which the next reading computes and hands out on their own: the
/// first rows wait for no sum. A month is never given totals it does not
/// have; one without them says so (`MonthPart::totalsKnown`).
class BillSearchReader final
{
public:
    /// The arms of a search (`BillDao::searchArms`), in that order; totals
    /// in `convertCurrency`.
    BillSearchReader(QList<BillDao::Conditions> arms, bool newestFirst, QString convertCurrency);

    /// What one reading hands out: the next month that has results, and the
    /// totals of months handed out before theirs.
    struct Read
    {
        std::optional<BillSearchRows::MonthPart> part;
        std::vector<BillSearchRows::MonthTotals> totals;
    };
    /// The next month that has results, or the totals that months handed
    /// out before wait for; neither once every month and total is read
    /// (then `isComplete`).
    DbResult<Read> readNext();
    bool isComplete() const { return m_complete; }
    /// Hands out the months read until they hold that many rows (a header
    /// and a row per bill or pack each) before their totals. Set before the
    /// first reading.
    void setQuickRows(int rows) { m_quickRows = rows; }

    /// A statement that found fewer bills doubles the span of the next, up
    /// to `kMaxSpanMonths`; one that found more than `kManyBills` halves it.
    static constexpr qsizetype kFewBills = 2000;
    static constexpr qsizetype kManyBills = 20000;
    static constexpr int kMaxSpanMonths = 64;
    /// The bills the first span of a keyword found through the word index
    /// is sized for: more than a screen shows.
    static constexpr double kScreenfulBills = 100;
    /// A phrase of the word index with more matches than this has its
    /// remarks matched by LIKE in each span: reading every match's time
    /// would cost more than the short spans' scans.
    static constexpr qint64 kListedMatches = 5000;

private:
    /// Reads the months from `start` to `end` into `m_ready`: the bills'
    /// ids and rows, and the months' totals computed by the database unless
    /// `withTotals` is false (then they wait in `m_deferred`); the number of
    /// bills found.
    DbResult<qsizetype> readSpan(qint64 start, qint64 end, bool withTotals);
    /// Computes the totals of the months handed out without them into `out`.
    DbResult<void> readDeferredTotals(std::vector<BillSearchRows::MonthTotals>& out);
    DbResult<void> findEdges();
    DbResult<void> readKeywordMatches();
    /// Counts a phrase's matches in the word index and, when they are few,
    /// reads them with their times into a set: its number, or -1 when the
    /// statements are to match the remarks by LIKE alone.
    DbResult<int> readMatches(const QString& phrase);

    QList<BillDao::Conditions> m_arms;
    bool m_desc;
    std::optional<QString> m_convert;
    QString m_base; // the user's base currency, in which the list adds debt bills
    bool m_complete = false;
    bool m_spent = false; // every span is read (months may still wait in m_ready)
    bool m_edgesKnown = false;
    bool m_matchesKnown = false;
    qint64 m_matches = -1; // the bills the word index matched, when they are listed
    /// An arm's value that lists the bills a phrase matched in the word
    /// index, and the phrase's matches (time, id), in time order.
    struct Listed
    {
        qsizetype arm = 0;
        qsizetype arg = 0;
        int set = 0;
    };
    std::vector<Listed> m_listed;
    std::vector<std::vector<std::pair<qint64, qint64>>> m_matchSets;
    int m_span = 1; // the months the next statement reads
    int m_quickRows = 0;
    qsizetype m_rowsRead = 0; // rows of the months read, headers included
    /// Spans read without their totals: the bills found, in the list's
    /// order, and the span's month starts followed by its end.
    struct Deferred
    {
        QList<qint64> ids;
        std::vector<qint64> monthStarts;
        std::vector<qint64> found; // the starts of the months with bills
    };
    std::vector<Deferred> m_deferred;
    std::deque<BillSearchRows::MonthPart> m_ready;
    qint64 m_oldest = 0;
    qint64 m_newest = 0;
    qint64 m_next = 0; // a time in the next month to read
};

} // namespace zv
