#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

namespace zv::server {

/// Reads the first sheet of an Excel 97-2003 workbook (BIFF in a compound
/// file) into rows of cell texts, as the CSV reader gives them: texts as
/// they are, numbers in their shortest form, dates and times as
/// "yyyy-MM-dd HH:mm:ss". Rows that hold nothing give no row. None when the
/// file is not a readable workbook (damaged, or protected by a password).
class ImportXlsReader final
{
public:
    ImportXlsReader() = delete;

    static std::optional<QList<QStringList>> read(const QByteArray& bytes);
};

} // namespace zv::server
