#pragma once

#include "db/base_dao.h"
#include "model/bill.h"
#include "model/category.h"
#include "model/sync_data_set.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace zv {

/// Data-access object of the bill table "user_bill". Bills are written on the
/// device first, so the table is also the queue of the push: status 2 (new or
/// changed) and 0 (deleted) rows of the signed-in user or of no user wait for
/// it, except type 22.
///
/// Bills are read newest first (time, then pack id, then id) with their
/// refund bills and reimbursement records and, when asked, their categories.
/// Every operation answers a DbResult; a database error reaches the caller.
class BillDao final : public BaseDao<Bill>
{
public:
    /// Per-call caches of one list reading.
    struct ReadCache
    {
        QHash<qint64, std::shared_ptr<const Category>> categories;
        QHash<qint64, Bill> bills;
    };

    BillDao() : BaseDao(QStringLiteral("user_bill")) {}

    /// time, packid, id: all ascending when asc, else all descending.
    static QList<OrderByCol> billOrderCols(bool asc = false);
    /// The order text of the default (newest first) bill order.
    static QString buildOrderCols();

    /// The bills of the rows, in row order, with their refund bills,
    /// reimbursement records (unless loadSubBaoxiaoBills is false) and, with
    /// withCategory, their categories (and parents with loadParentCategory).
    /// A filter drops the bills it answers false for.
    DbResult<QList<Bill>> _listFromDB(const QList<QVariantMap>& rows, bool withCategory,
                                      const Filter& filter = {}, bool loadParentCategory = false,
                                      bool loadSubBaoxiaoBills = true) const;
    /// The bills of those ids (from the cache, else the table with their
    /// categories); ids without a row are skipped. None for no ids.
    DbResult<std::optional<QList<Bill>>> _loadSubBills(const QList<qint64>& ids, ReadCache& cache) const;

    /// The bill, with its category when asked and it names one.
    DbResult<std::optional<Bill>> findById(qint64 id, bool withCategory = false) const;
    /// At most limit bills waiting for the push, newest first, with their
    /// sub-bills but without categories.
    DbResult<QList<Bill>> listUnSync(const QString& userId, int limit) const;

    /// Writes the bills and the categories they carry (the first object met
    /// for each category id), in one transaction.
    DbResult<void> saveAll(const QList<Bill>& bills) const;
    /// One page of a pull: changed bills replace their rows (with their
    /// categories), deleted ids go, then the page's categories are saved.
    DbResult<void> savePullResult(const std::optional<QList<Bill>>& changes,
                                  const std::optional<QList<qint64>>& deletes,
                                  const std::optional<QList<Category>>& categories) const;
    /// Writes back a push reply, in one transaction. `pushed` are the bills as
    /// they were read for the push: a bill is marked synchronised only while
    /// its row still holds exactly what was pushed, so a bill edited or
    /// deleted while the push was in flight stays queued. A
    /// conflicting bill moves to a fresh id (keeping status 2) and takes the
    /// references of its refund bills, reimbursement records and source bill
    /// with it. Nothing happens without a reply.
    DbResult<void> saveSyncResultV1(const std::optional<SyncDataSet>& set, const QList<Bill>& pushed) const;
    /// Deletes the user's reimbursement records of the given bills; true.
    DbResult<bool> deleteBaoxiaoEdBills(const QString& userId, const QList<Bill>& bills) const;
    /// Deletes a ledger's bills with startSec <= time < endSec (for book -1
    /// only the user's); the number deleted. Nothing is queued for the push.
    DbResult<int> clearBook(const QString& userId, qint64 bookId, qint64 startSec, qint64 endSec) const;
    /// Deletes the user's rows of an import batch; nothing for packId <= 0.
    DbResult<void> deleteImportList(const QString& userId, qint64 packId) const;
    /// Deletes every synchronised row (status 1) of every user; the number deleted.
    DbResult<int> deleteSyncedData() const;

    /// Removes the user's import-batch rows that an earlier version marked
    /// with a status above 10086, on the given (opening) connection. The
    /// number of rows deleted.
    static DbResult<int> deleteWrongDeletedImportBills(QSqlDatabase& db, const QString& userId);

private:
    /// Moves the row of a conflicting bill to a fresh id with its references;
    /// the new id, or none when the row is gone.
    DbResult<std::optional<qint64>> moveToFreshId(qint64 oldId) const;
    /// A new record id: epoch milliseconds followed by six digits 100000-199999.
    static qint64 newRecordId();
    DbResult<std::shared_ptr<const Category>> categoryById(qint64 id, ReadCache& cache) const;
};

} // namespace zv
