#pragma once

#include "db/db_result.h"
#include "db/statement_cache.h"
#include "model/bill.h"
#include "model/book.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zv {

class DateFilter;

/// The bills of one book's month as one listing read them, with the
/// connection's content stamp taken right after. While the stamp holds the
/// table is unchanged, so another reader of the same month (the home budget
/// card after the home list) can use these bills instead of reading the
/// month again. The bills are shared with the page that read them and must
/// not be changed.
class MonthReading final
{
public:
    /// Reads the book's month (BillDao::listSharedByMonth) and stamps it.
    static DbResult<MonthReading> read(const QString& userId, const Book& book, const DateFilter& month);

    /// The last reading a page published, if any.
    static std::shared_ptr<const MonthReading> last();
    /// Publishes a reading for later readers of the same month; null forgets it.
    static void setLast(std::shared_ptr<const MonthReading> reading);

    /// Whether these are the bills `BillDao::listByMonth` would read now for
    /// that user, book and month: the same listing and nothing changed since.
    /// Call it after a read of the caller's own on the connection, which
    /// notices what other connections committed.
    bool holdsFor(const QString& userId, const Book& book, const DateFilter& month) const;

    /// Whether these are the bills of that user, book and month's listing as
    /// they stood at `stamp()`, whatever changed since.
    bool isListingOf(const QString& userId, const Book& book, const DateFilter& month) const;
    /// The stamp the bills were read at; empty when none could be taken.
    const std::optional<StatementCache::ContentStamp>& stamp() const { return m_stamp; }
    /// The same listing as it stands at `stamp`, which holds `bills`: for a
    /// caller that knows every row that changed since this reading and read
    /// those again (HomePageDataLoader).
    MonthReading following(QList<std::shared_ptr<Bill>> bills,
                           const StatementCache::ContentStamp& stamp) const;

    const QList<std::shared_ptr<Bill>>& bills() const { return m_bills; }

private:
    QString m_userId;
    qint64 m_bookId = 0;
    qint64 m_start = 0;
    qint64 m_end = 0;
    std::optional<StatementCache::ContentStamp> m_stamp;
    QList<std::shared_ptr<Bill>> m_bills;
};

} // namespace zv
