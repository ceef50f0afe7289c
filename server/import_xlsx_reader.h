#pragma once

#include "server/import_read_limits.h"

#include <QByteArray>

namespace zv::server {

/// Reads the first sheet of an xlsx workbook (a zip of XML parts) into rows
/// of cell texts, as the CSV reader gives them: shared and inline strings,
/// numbers in their shortest form, dates and times (serial numbers with a
/// date format) as "yyyy-MM-dd HH:mm:ss". Cells are placed by their column
/// letters, so skipped cells read as empty fields; rows that hold nothing
/// give no row.
///
/// The parts are unpacked and read as a stream, each row given to the sink
/// as it ends and none held; only the shared texts are kept (in one block).
/// Not readable when the file is not a zip, a part is missing, malformed
/// or damaged, the parts unpack to more than `kMaxUnpackedBytes` together,
/// one piece of XML (a text, a tag) is above `kMaxTokenBytes` or a text
/// above a cell's `kMaxCellChars`: no spreadsheet program writes such a
/// file. Rows, shared texts, cells and nesting beyond `ImportReadLimits`
/// are refused by the bound passed.
class ImportXlsxReader final
{
public:
    static constexpr qint64 kMaxUnpackedBytes = 192LL * 1024 * 1024;
    static constexpr qint64 kMaxTokenBytes = 1024 * 1024;
    static constexpr int kMaxCellChars = 32767;

    ImportXlsxReader() = delete;

    static ImportReadLimits::Outcome read(const QByteArray& bytes, const ImportReadLimits::RowSink& take);
};

} // namespace zv::server
