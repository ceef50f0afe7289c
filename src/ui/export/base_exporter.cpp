/*
 * Writes byte parts through a QSaveFile, stopping at the first part that fails; without the final
 * commit the target stays untouched.
 */
#include "ui/export/base_exporter.h"

#include <QSaveFile>

namespace zv {

ExportOutcome BaseExporter::save2File(const QByteArrayList& parts) const
{
    QSaveFile out(m_file);
    if (!out.open(QIODevice::WriteOnly))
        return {false, out.errorString()};
    for (const QByteArray& part : parts) {
        if (std::optional<ExportOutcome> failed = writePart(out, part))
            return *failed;
    }
    if (!out.commit())
        return {false, out.errorString()};
    return {true, {}};
}

std::optional<ExportOutcome> BaseExporter::writePart(QSaveFile& out, const QByteArray& part)
{
    if (out.write(part) == part.size())
        return std::nullopt;
    // Read the error before cancelling, because cancelWriting sets an error text of its own.
    const QString error = out.errorString();
    out.cancelWriting();
    return ExportOutcome{false, error};
}

} // namespace zv
