#pragma once

#include "server/import_read_limits.h"

#include <QByteArray>

namespace zv::server {

/// Reads the first sheet of an Excel 97-2003 workbook (BIFF in a compound
/// file) into rows of cell texts, as the CSV reader gives them: texts as
/// they are, numbers in their shortest form, dates and times as
/// "yyyy-MM-dd HH:mm:ss", each row given to the sink as it is read. Rows
/// that hold nothing give no row. Not readable when the file is not a
/// workbook (damaged, or protected by a password); a sheet of more than
/// `ImportReadLimits::kMaxCells` cells is refused by that bound.
class ImportXlsReader final
{
public:
    ImportXlsReader() = delete;

    static ImportReadLimits::Outcome read(const QByteArray& bytes, const ImportReadLimits::RowSink& take);
};

} // namespace zv::server
