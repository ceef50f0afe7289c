#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

namespace zv::test {

/// Small spreadsheet files for the import's tests, written here rather than
/// kept as opaque fixtures. A cell is a QString (text), a number, or a
/// QDateTime (stored as a date serial number with a date format).
class TestWorkbooks final
{
public:
    TestWorkbooks() = delete;

    /// An xlsx workbook of one sheet, texts as shared strings.
    static QByteArray xlsx(const QList<QVariantList>& rows);
    /// An xlsx zip of the parts given (path, XML) after a workbook part and
    /// its relations, which name "xl/worksheets/sheet1.xml" its first sheet.
    static QByteArray xlsxOfParts(const QList<QPair<QString, QByteArray>>& parts);
    /// An Excel 97-2003 workbook of one sheet (BIFF8 in a compound file).
    /// Date cells are written as their "yyyy-MM-dd HH:mm:ss" text.
    static QByteArray xls(const QList<QVariantList>& rows);
};

} // namespace zv::test
