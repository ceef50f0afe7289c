#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv::server {

/// Reads the bytes of an uploaded CSV file into rows of fields, as
/// spreadsheets write them: fields separated by commas, a field in double
/// quotes may hold commas, line breaks and doubled quotes (""), lines end in
/// LF, CRLF or CR. A UTF-8 byte-order mark is dropped; bytes that are not
/// UTF-8 are read as GB18030, the encoding of the exports of the mainland's
/// payment platforms. Fields are not trimmed here.
class ImportCsvReader final
{
public:
    ImportCsvReader() = delete;

    /// The rows; a line that holds nothing at all gives no row.
    static QList<QStringList> read(const QByteArray& bytes);
    /// The text of the bytes (the decoding `read` uses).
    static QString decode(const QByteArray& bytes);
    /// The rows of an already decoded text.
    static QList<QStringList> split(const QString& text);
    /// The rows of an already decoded text, each given to `row` as it ends
    /// and none held; the reading stops when `row` answers false.
    static void split(const QString& text, const std::function<bool(const QStringList& row)>& row);
};

} // namespace zv::server
