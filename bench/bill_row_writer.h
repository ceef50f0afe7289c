#pragma once

#include "model/bill.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace zv::bench {

/// Writes generated bills into the bill table with the rows its
/// data-access object writes (`BillDao`'s `toDbRow`, then insert-or-replace),
/// but made straight from each bill's fields: the data-access object makes
/// every row through the bill's JSON form, which cost the generator more than
/// SQLite's writing of the rows. The rows go through the connection's kept
/// statements, a hundred rows a statement.
///
/// So that a change of the bill's row form cannot go unseen, every bill of
/// the first write and one in kCheckEvery after it are also made through the
/// data-access object and compared value by value (kind, value and null
/// text); a difference fails the write, naming the column.
class BillRowWriter final
{
public:
    static constexpr qsizetype kCheckEvery = 64;
    static constexpr qsizetype kRowsPerStatement = 100;

    /// Writes the bills on DBProvider::db()'s connection, in the caller's
    /// transaction; an error text, empty on success.
    QString write(const QList<Bill>& bills);

    /// The bill's row, a value per column in the order of columnNames().
    static QVariantList rowOf(const Bill& bill);
    static QStringList columnNames();
    /// Why the row differs from the data-access object's row of the bill;
    /// empty when it does not.
    static QString differenceFromDao(const Bill& bill, const QVariantList& row);

private:
    qsizetype m_writes = 0;
    qsizetype m_sinceCheck = 0;
};

} // namespace zv::bench
