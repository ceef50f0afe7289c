#pragma once

#include <QString>

namespace zv {

/// How writing an export file ended: written, or the file system's error;
/// a cancelled export wrote nothing.
struct ExportOutcome
{
    bool ok = false;
    QString error;
    bool cancelled = false;
};

} // namespace zv
