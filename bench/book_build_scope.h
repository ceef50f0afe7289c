#pragma once

#include <QSqlDatabase>
#include <QString>

namespace zv::bench {

/// A new book file's connection set up for its one-off build, and given
/// back as an ordinary database when the scope ends.
///
/// While it lasts: no rollback journal and no syncing (a build that fails is
/// thrown away and made again), a page cache that holds the growing edges of
/// the tables, and worker threads for the sorts of index building. The
/// connection's own settings come back in the destructor.
///
/// The bill table's indexes and the triggers that keep the derived tables in
/// step can be dropped before the bills are written and made again after
/// them with the schema's own statements: each index is then built by one
/// sort instead of a look-up per row, and the word index and the statistics
/// are filled once from every bill by the upkeep, as for a file of an older
/// build.
class BookBuildScope final
{
public:
    explicit BookBuildScope(QSqlDatabase db);
    ~BookBuildScope();
    BookBuildScope(const BookBuildScope&) = delete;
    BookBuildScope& operator=(const BookBuildScope&) = delete;

    /// Drops the bill table's indexes and triggers; an error text, empty on success.
    QString dropBillIndexes();
    /// Makes them again and leaves the word index and the statistics to be
    /// filled from every bill; an error text, empty on success.
    QString restoreBillIndexes();

private:
    void setPragma(const char* name, const QString& value);

    QSqlDatabase m_db;
    QString m_journal;
    QString m_synchronous;
    QString m_cache;
    QString m_threads;
};

} // namespace zv::bench
