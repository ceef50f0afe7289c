#pragma once

#include "ui/export/export_outcome.h"

#include <QCoroTask>
#include <QList>

class QWidget;

namespace zv {

/// Writes a list of records to the file the exporter is bound to.
template <typename T> class IExporter
{
public:
    virtual ~IExporter() = default;

    /// Writes every record in the order given; the outcome carries the file
    /// system's error when the file could not be written.
    virtual QCoro::Task<ExportOutcome> startExport(QWidget* context, QList<T> records) = 0;
};

} // namespace zv
