#pragma once

// Header-only: it uses the ui layer, so only ui tests include it.

#include "ui/export/exported_file_opener.h"

#include <QStringList>

namespace zv::test {

/// Records the files handed to the system's opener instead of opening
/// them; installs itself for its lifetime.
class RecordingExportedFileOpener final : public ExportedFileOpener
{
public:
    RecordingExportedFileOpener() { ExportedFileOpener::setInstance(this); }
    ~RecordingExportedFileOpener() override { ExportedFileOpener::setInstance(nullptr); }
    Q_DISABLE_COPY_MOVE(RecordingExportedFileOpener)

    bool open(const QString& path) override
    {
        opened.append(path);
        return answer;
    }

    bool answer = true;
    QStringList opened;
};

} // namespace zv::test
