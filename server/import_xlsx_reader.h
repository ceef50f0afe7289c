#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

namespace zv::server {

/// Reads the first sheet of an xlsx workbook (a zip of XML parts) into rows
/// of cell texts, as the CSV reader gives them: shared and inline strings,
/// numbers in their shortest form, dates and times (serial numbers with a
/// date format) as "yyyy-MM-dd HH:mm:ss". Cells are placed by their column
/// letters, so skipped cells read as empty fields; rows that hold nothing
/// give no row. None when the file is not a readable workbook: not a zip, a
/// missing or malformed part, or a part larger than `kMaxPartBytes` once
/// unpacked.
class ImportXlsxReader final
{
public:
    static constexpr qint64 kMaxPartBytes = 256LL * 1024 * 1024;

    ImportXlsxReader() = delete;

    static std::optional<QList<QStringList>> read(const QByteArray& bytes);
};

} // namespace zv::server
