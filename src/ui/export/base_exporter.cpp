#include "ui/export/base_exporter.h"

#include <QSaveFile>

namespace zv {

ExportOutcome BaseExporter::save2File(const QByteArrayList& parts) const
{
    QSaveFile out(m_file);
    if (!out.open(QIODevice::WriteOnly))
        return {false, out.errorString()};
    for (const QByteArray& part : parts) {
        if (out.write(part) != part.size()) {
            const QString error = out.errorString();
            out.cancelWriting();
            return {false, error};
        }
    }
    if (!out.commit())
        return {false, out.errorString()};
    return {true, {}};
}

} // namespace zv
