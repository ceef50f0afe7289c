/*
 * Hands any file name to a new CsvExporter the caller owns.
 */
#include "ui/export/export_factory.h"

namespace zv {

std::unique_ptr<CsvExporter> ExportFactory::getExporter(const QString& file)
{
    return std::make_unique<CsvExporter>(file);
}

} // namespace zv
