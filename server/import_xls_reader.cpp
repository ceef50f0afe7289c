#include "server/import_xls_reader.h"

#include <QTemporaryFile>

#include <freexl.h>

#include <cmath>

namespace zv::server {

namespace {

/// Closes the workbook however the reading ends.
struct XlsHandle
{
    const void* handle = nullptr;
    ~XlsHandle()
    {
        if (handle)
            freexl_close(handle);
    }
};

} // namespace

ImportReadLimits::Outcome ImportXlsReader::read(const QByteArray& bytes, const ImportReadLimits::RowSink& take)
{
    using Outcome = ImportReadLimits::Outcome;
    // The library opens files by name only.
    QTemporaryFile file;
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return Outcome{};
    XlsHandle xls;
    if (freexl_open(QFile::encodeName(file.fileName()).constData(), &xls.handle) != FREEXL_OK)
        return Outcome{};
    unsigned int info = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &info) != FREEXL_OK || info != FREEXL_BIFF_PLAIN)
        return Outcome{};
    unsigned int sheets = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        return Outcome{};
    if (freexl_select_active_worksheet(xls.handle, 0) != FREEXL_OK)
        return Outcome{};
    // The counts of rows and columns (the sheet's dimension record gives the first unused ones).
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_worksheet_dimensions(xls.handle, &rowCount, &columnCount) != FREEXL_OK)
        return Outcome{};

    if (qint64(rowCount) * columnCount > ImportReadLimits::kMaxCells)
        return Outcome{false, ImportReadLimits::Bound::Cells};

    for (unsigned int r = 0; r < rowCount; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(xls.handle, r, c, &cell) != FREEXL_OK)
                return Outcome{};
            QString text;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                text = QString::number(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                if (!std::isfinite(cell.value.double_value))
                    return Outcome{};
                text = QString::number(cell.value.double_value, 'g', 15);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = QString::fromUtf8(cell.value.text_value);
                break;
            default:
                break;
            }
            row << text;
        }
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        if (!row.isEmpty() && !take(row))
            break;
    }
    return Outcome{true};
}

} // namespace zv::server
