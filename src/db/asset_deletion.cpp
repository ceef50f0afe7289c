/*
 * Removes an account and settles the bills that name it, in steps inside a single transaction.
 * begin deletes the account's row and cuts the times of its bills into ranges, a call of step
 * deals with one range, and commit is refused until the last one is done. Within a range some
 * bills are deleted and the rest lose their reference to the account. A database failure during
 * the steps rolls everything back and ends the run.
 */
#include "db/asset_deletion.h"

#include "db/asset_dao.h"
#include "db/db_provider.h"
#include "db/step_transaction.h"
#include "db/table_access.h"
#include "model/bill.h"

#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace zv {

namespace {

// The unary plus keeps SQLite on the account's three indexes, each walked
// over the step's time range.
const QString kTouches = QStringLiteral("+userid=? AND status!=? AND (assetid=? OR fromid=? OR targetid=?)");
// Picks the bills to delete; those that match only kTouches are kept and unlinked. Placeholders
// are bound by position, so a change here needs the same change in the order of removeArgs.
const QString kGoesWith = QStringLiteral("((type IN (?,?,?,?) AND assetid=?) OR (type IN (?,?) AND fromid=?) "
                                         "OR (type IN (?,?) AND (fromid=? OR targetid=?)))");

} // namespace

AssetDeletion::AssetDeletion(QString userId, qint64 assetId) : m_userId(std::move(userId)), m_assetId(assetId)
{
}

AssetDeletion::~AssetDeletion() = default;

DbResult<QList<qint64>> AssetDeletion::planBounds(qint64 assetId)
{
    const DbResult<QSqlDatabase> db = TableAccess::connection();
    if (!db)
        return DbError{db.error()};
    // Only the indexes are read: every time the account's bills have, in
    // the three columns' order, sorted here.
    std::vector<qint64> times;
    // User and status are not checked, and a bill naming the account in two columns counts twice.
    // That affects where the steps are cut, not which bills they touch.
    for (const char* column : {"assetid", "fromid", "targetid"}) {
        const QString sql = QStringLiteral("SELECT time FROM user_bill WHERE %1=? AND time IS NOT NULL")
                                .arg(QLatin1String(column));
        DbResult<StatementCache::Lease> lease = DBProvider::db().statements().run(db.value(), sql, {assetId});
        if (!lease)
            return DbError{lease.error()};
        SqlStatement& rows = lease.value().rows();
        while (rows.next())
            times.push_back(rows.integer(0));
        if (!rows.error().isEmpty())
            return DbError{rows.error()};
    }
    std::sort(times.begin(), times.end());
    QList<qint64> bounds;
    // With a step size of 2, the times 10, 20, 30, 30, 30, 40, 50 offer 30, 30 and 50, which
    // become the bounds 30 and 50: one step below 30, one from 30 to below 50, and one for the
    // rest.
    for (size_t i = kBillsPerStep; i < times.size(); i += kBillsPerStep) {
        // Bills of one second stay in one step.
        if (bounds.isEmpty() || times[i] > bounds.last())
            bounds.append(times[i]);
    }
    return bounds;
}

DbResult<void> AssetDeletion::begin()
{
    if (m_began)
        return DbError{QStringLiteral("the deletion has begun already")};
    if (const DbResult<void> opened = m_tx.open(); !opened)
        return opened;
    // Only a database error stops the deletion; an answer that no row was there does not.
    if (const DbResult<bool> gone = AssetDao().deleteById(m_assetId); !gone)
        return fail(gone.error());
    DbResult<QList<qint64>> bounds = planBounds(m_assetId);
    if (!bounds)
        return fail(bounds.error());
    m_bounds = std::move(bounds).value();
    m_done = 0;
    m_began = true;
    return {};
}

DbResult<void> AssetDeletion::step()
{
    if (!m_began || !m_tx.isOpen())
        return DbError{QStringLiteral("the deletion is not running")};
    if (atEnd())
        return {};
    // [previous bound, bound) for each planned step; the last one has no bound.
    QString range;
    QVariantList rangeArgs;
    // The last step has no time condition at all, so it also reaches bills whose time is null.
    // Bills of earlier ranges don't come up again, since they were deleted or no longer name the
    // account.
    if (m_done < m_bounds.size()) {
        if (m_done > 0) {
            range += QStringLiteral(" AND time>=?");
            rangeArgs << m_bounds.at(m_done - 1);
        }
        range += QStringLiteral(" AND time<?");
        rangeArgs << m_bounds.at(m_done);
    }
    const DbResult<QSqlDatabase> db = TableAccess::connection();
    if (!db)
        return fail(db.error());
    const QVariant user = TableAccess::userArg(m_userId);
    const QVariantList touchArgs{user, Bill::kStatusDeleted, m_assetId, m_assetId, m_assetId};

    QSqlQuery remove(db.value());
    QVariantList removeArgs = touchArgs;
    removeArgs << Bill::kDebtReceive << Bill::kDebtBorrow << Bill::kDebtLend << Bill::kDebtRepay << m_assetId
               << Bill::kDebtInterestOut << Bill::kDebtInterestIn << m_assetId << Bill::kTransfer
               << Bill::kCreditRepay << m_assetId << m_assetId << rangeArgs;
    // Must run before the update: once the columns are set to -1, these bills would no longer
    // match the account and would stay.
    if (const DbResult<void> r = TableAccess::exec(
            remove, QStringLiteral("DELETE FROM user_bill WHERE %1 AND %2%3").arg(kTouches, kGoesWith, range),
            removeArgs);
        !r)
        return fail(QStringLiteral("deleting the account's bills failed: %1").arg(r.error()));
    // What is left of the account's bills keeps its row and its status.
    QSqlQuery unlink(db.value());
    // The ids of the SET part come first, as its placeholders stand before those of the WHERE
    // part.
    QVariantList unlinkArgs{m_assetId, m_assetId, m_assetId};
    unlinkArgs << touchArgs << rangeArgs;
    if (const DbResult<void> r = TableAccess::exec(
            unlink,
            QStringLiteral("UPDATE user_bill SET assetid=CASE WHEN assetid=? THEN -1 ELSE assetid END, "
                           "fromid=CASE WHEN fromid=? THEN -1 ELSE fromid END, "
                           "targetid=CASE WHEN targetid=? THEN -1 ELSE targetid END WHERE %1%2")
                .arg(kTouches, range),
            unlinkArgs);
        !r)
        return fail(QStringLiteral("unlinking the account's bills failed: %1").arg(r.error()));
    ++m_done;
    return {};
}

DbResult<void> AssetDeletion::commit()
{
    if (!m_tx.isOpen() || !atEnd())
        return DbError{QStringLiteral("the deletion has not run to its end")};
    return m_tx.commit();
}

DbResult<void> AssetDeletion::fail(const QString& why)
{
    m_tx.rollback();
    // From here on step refuses to run, so no bill is changed outside the transaction.
    m_began = false;
    return DbError{why};
}

} // namespace zv
