#pragma once

#include <QString>

namespace zv {

/// How writing an export file ended: written, or the file system's error.
struct ExportOutcome
{
    bool ok = false;
    QString error;
};

} // namespace zv
