#pragma once

#include <QString>

namespace zv {

/// Opens a file the application has just exported with the system's
/// handler for its kind. It takes only a local path, never an address, so
/// nothing but the written file reaches the handler. The desktop one asks
/// the system; tests install a recorder.
class ExportedFileOpener
{
public:
    virtual ~ExportedFileOpener() = default;

    /// Opens the file; false when it is no existing file or the system
    /// reports that it could not open it.
    virtual bool open(const QString& path) = 0;

    static ExportedFileOpener& instance();
    /// Replaces the opener; nullptr restores the desktop one. The caller keeps ownership.
    static void setInstance(ExportedFileOpener* opener);
};

} // namespace zv
