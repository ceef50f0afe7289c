/*
 * Deletes the bills of a selection slice by slice in time order, all inside one transaction.
 * begin() opens it and reads the oldest and newest time. Each step() then looks up the time of the
 * 4000th oldest bill left and deletes up to that time, until no such bill exists and one unbounded
 * delete takes the rest. commit() is accepted only after that last step. A database error while
 * reading or deleting goes through fail(), which rolls back and clears the begun state.
 */
#include "db/bill_bulk_deletion.h"

#include "db/step_transaction.h"
#include "db/table_access.h"

#include <QSqlQuery>

#include <algorithm>

namespace zv {

BillBulkDeletion::BillBulkDeletion(Selection selection) : m_selection(std::move(selection)) {}

BillBulkDeletion::~BillBulkDeletion() = default;
BillBulkDeletion::BillBulkDeletion(BillBulkDeletion&&) noexcept = default;
BillBulkDeletion& BillBulkDeletion::operator=(BillBulkDeletion&&) noexcept = default;

QString BillBulkDeletion::boundSql(bool newest) const
{
    // Rows without a time are left out because SQLite sorts NULL first: they would take up offsets
    // and be read as a bound of 0.
    return QStringLiteral(
               "SELECT time FROM user_bill WHERE (%1) AND time IS NOT NULL ORDER BY time%2 LIMIT 1 OFFSET ?")
        .arg(m_selection.where, newest ? QStringLiteral(" DESC") : QString());
}

QString BillBulkDeletion::deleteSql(bool bounded) const
{
    // The parentheses keep an OR inside the condition from escaping the time bound.
    return bounded ? QStringLiteral("DELETE FROM user_bill WHERE (%1) AND time<=?").arg(m_selection.where)
                   : QStringLiteral("DELETE FROM user_bill WHERE %1").arg(m_selection.where);
}

DbResult<std::optional<qint64>> BillBulkDeletion::timeAt(bool newest, int offset) const
{
    const DbResult<QSqlDatabase> db = TableAccess::connection();
    if (!db)
        return DbError{db.error()};
    QSqlQuery q(db.value());
    QVariantList args = m_selection.args;
    args << offset;
    if (const DbResult<void> ran = TableAccess::exec(q, boundSql(newest), args); !ran)
        return DbError{ran.error()};
    if (!q.next())
        return std::optional<qint64>{};
    return std::optional<qint64>{q.value(0).toLongLong()};
}

DbResult<void> BillBulkDeletion::begin()
{
    if (m_began)
        return DbError{QStringLiteral("the deletion has begun already")};
    if (const DbResult<void> opened = m_tx.open(); !opened)
        return opened;
    // The oldest and newest times are the two ends of an index walk; the
    // progress is how far the steps have come between them.
    const DbResult<std::optional<qint64>> first = timeAt(false, 0);
    if (!first)
        return fail(first.error());
    const DbResult<std::optional<qint64>> last = timeAt(true, 0);
    if (!last)
        return fail(last.error());
    m_first = first.value();
    m_last = last.value();
    m_reached.reset();
    m_deleted = 0;
    m_finished = false;
    m_began = true;
    return {};
}

DbResult<void> BillBulkDeletion::step()
{
    if (!m_began || !m_tx.isOpen())
        return DbError{QStringLiteral("the deletion is not running")};
    if (m_finished)
        return {};
    // The offset counts from 0, so 3999 names the 4000th bill. With 9000 bills of distinct times
    // the steps delete 4000, 4000 and 1000; with exactly 8000 a third step still runs, finds no
    // bound and finishes.
    const DbResult<std::optional<qint64>> bound = timeAt(false, kBillsPerStep - 1);
    if (!bound)
        return fail(bound.error());
    const DbResult<QSqlDatabase> db = TableAccess::connection();
    if (!db)
        return fail(db.error());
    QVariantList args = m_selection.args;
    if (bound.value())
        args << *bound.value();
    QSqlQuery remove(db.value());
    if (const DbResult<void> ran = TableAccess::exec(remove, deleteSql(bound.value().has_value()), args);
        !ran)
        return fail(QStringLiteral("deleting the bills failed: %1").arg(ran.error()));
    // Qt reports -1 when the count is unknown; that must not lower the total.
    m_deleted += std::max(0, remove.numRowsAffected());
    if (bound.value())
        m_reached = bound.value();
    else
        m_finished = true;
    return {};
}

int BillBulkDeletion::percent() const
{
    if (atEnd())
        return 100;
    if (!m_first || !m_last || !m_reached || *m_last <= *m_first)
        return 0;
    const qint64 span = *m_last - *m_first;
    // With times from 1000 to 2000 and 1500 reached this gives 50. It stops at 99 because bills
    // without a time may remain until the last step has run.
    return int(std::clamp<qint64>((*m_reached - *m_first) * 100 / span, 0, 99));
}

DbResult<void> BillBulkDeletion::commit()
{
    if (!m_tx.isOpen() || !atEnd())
        return DbError{QStringLiteral("the deletion has not run to its end")};
    return m_tx.commit();
}

DbResult<int> BillBulkDeletion::runToEnd()
{
    DbResult<void> done = begin();
    while (done && !atEnd())
        done = step();
    if (done)
        done = commit();
    if (!done)
        return DbError{done.error()};
    return m_deleted;
}

DbResult<void> BillBulkDeletion::fail(const QString& why)
{
    m_tx.rollback();
    m_began = false;
    return DbError{why};
}

} // namespace zv
