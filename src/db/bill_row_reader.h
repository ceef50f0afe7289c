#pragma once

#include "db/column_reader.h"
#include "model/bill.h"
#include "model/bill_extra.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>

#include <optional>

namespace zv {

/// Reads bill-table rows straight from the columns of a query into bills.
/// Long lists are read this way because the general reading (a row map,
/// turned into a JSON object, read by Bill::fromJson) costs more than the
/// statement itself; and an "extra" text that repeats within one reading is
/// parsed once.
///
/// For every row it accepts the bill is exactly what Bill::fromJson makes of
/// the row: it accepts rows whose columns are all present and hold what the
/// table declares (see ColumnReader), with "extra" and "images" JSON texts
/// that parse as an object and as a list of texts. Any other row is left to
/// the general reading, which also words the error of an unreadable row.
class BillRowReader final
{
public:
    /// Maps the columns of the query's result; the query is on a row.
    explicit BillRowReader(const QSqlQuery& query);

    /// The column names of the result, for the general reading.
    const QStringList& columnNames() const { return m_columns.names(); }

    /// The bill of the query's current row; nothing when the row needs the
    /// general reading.
    std::optional<Bill> read(const QSqlQuery& query);

private:
    /// The extension of an "extra" text, from this reading's cache or parsed
    /// now; false when the text needs the general reading.
    bool readExtra(const QString& text, std::optional<BillExtra>& out);

    ColumnReader m_columns;
    QHash<QString, BillExtra> m_extras;
};

} // namespace zv
