#pragma once

#include "ui/export/export_outcome.h"

#include <QByteArrayList>
#include <QString>
#include <optional>
#include <utility>

class QSaveFile;

namespace zv {

/// The target file of an exporter and its one write.
class BaseExporter
{
public:
    explicit BaseExporter(QString file) : m_file(std::move(file)) {}
    virtual ~BaseExporter() = default;

    const QString& file() const { return m_file; }

    /// Writes the parts one after the other as the whole new content of the
    /// file. The content goes to a temporary file beside it that replaces
    /// the target only once everything is on disk, so an existing file is
    /// replaced, never appended to, and a failed write leaves it as it was.
    ExportOutcome save2File(const QByteArrayList& parts) const;

protected:
    /// Writes one part to the open file; on a short write the file is
    /// cancelled and the failure comes back.
    static std::optional<ExportOutcome> writePart(QSaveFile& out, const QByteArray& part);

private:
    QString m_file;
};

} // namespace zv
