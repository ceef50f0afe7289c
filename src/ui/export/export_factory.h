#pragma once

#include "ui/export/csv_exporter.h"

#include <memory>

namespace zv {

/// Makes the exporter of a chosen file; CSV is the only kind.
class ExportFactory final
{
public:
    ExportFactory() = delete;

    static std::unique_ptr<CsvExporter> getExporter(const QString& file);
};

} // namespace zv
