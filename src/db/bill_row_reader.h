#pragma once

#include "db/column_reader.h"
#include "model/bill.h"
#include "model/bill_extra.h"

#include <QByteArray>

#include <optional>

namespace zv {

class SqliteStatement;
class SqliteValue;

/// Reads bill-table rows straight from the columns of a statement into bills.
/// Long lists are read this way because the general reading (a row map,
/// turned into a JSON object, read by Bill::fromJson) costs more than the
/// statement itself.
///
/// Parsing the "extra" JSON text is the largest part of what is left, and a
/// list is read again and again (the home list after every change) with the
/// same texts: the extensions of the last kParsedExtras texts read are kept
/// by their text. The reading is a function of the text alone, so a kept
/// one never goes stale.
///
/// For every row it accepts the bill is exactly what Bill::fromJson makes of
/// the row: it accepts rows whose columns are all present and hold what the
/// table declares (see ColumnReader), with "extra" and "images" JSON texts
/// that parse as an object and as a list of texts. Any other row is left to
/// the general reading, which also words the error of an unreadable row.
class BillRowReader final
{
public:
    /// Maps the columns of the result; the statement is on a row.
    explicit BillRowReader(const RowSource& rows);

    /// The column names of the result, for the general reading.
    const QStringList& columnNames() const { return m_columns.names(); }

    /// Fills the bill from the current row; false when the row needs the
    /// general reading (the bill is then partly filled).
    bool read(const RowSource& rows, Bill& b) const;

    /// The "images" column at `at`: a null, "null" or a JSON list of texts
    /// (its nulls skipped); false for anything else.
    static bool readImages(const RowSource& rows, int at, std::optional<QStringList>& out);
    /// The same for SQLite's own value of the column.
    static bool readImages(const SqliteValue& value, std::optional<QStringList>& out);

    /// The extension of an "extra" text, kept or parsed now; false when the
    /// text needs the general reading.
    static bool readExtra(QByteArrayView text, std::optional<BillExtra>& out);
    /// The "extra" column as SQLite's own value: NULL is no extension.
    static bool readExtra(const SqliteValue& value, std::optional<BillExtra>& out);

private:
    /// read() for a statement run straight through SQLite: the same rules,
    /// with the values taken from SQLite itself. A bill reads every column,
    /// and asking the row source for each value's kind and then its value
    /// cost a fifth of the reading.
    bool readDirect(const SqliteStatement& rows, Bill& b) const;
    /// The images of a non-null "images" text (see readImages).
    static bool imagesOfText(QByteArrayView text, std::optional<QStringList>& out);
    /// readUserId for the bytes of a text value.
    void takeUserId(QByteArrayView bytes, QString& out) const;

    /// The "userid" text; the previous row's text when the bytes are the
    /// same (a list's rows are mostly one user's), so the bills share it.
    bool readUserId(const RowSource& rows, QString& out) const;

    static constexpr int kParsedExtras = 2048;

    ColumnReader m_columns;
    /// The source when it is a statement run straight through SQLite.
    const SqliteStatement* m_direct = nullptr;
    mutable QByteArray m_userIdUtf8;
    mutable QString m_userId;
    mutable bool m_hasUserId = false;
};

} // namespace zv
