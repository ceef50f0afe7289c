/*
 * Passes an exported file to the system's handler once the path is known to be absolute and to
 * name an existing file. instance() gives the installed replacement if there is one, otherwise a
 * desktop opener created on first use.
 */
#include "ui/export/exported_file_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace zv {

namespace {

class DesktopExportedFileOpener final : public ExportedFileOpener
{
public:
    bool open(const QString& path) override
    {
        const QFileInfo info(path);
        if (path.isEmpty() || !info.isAbsolute() || !info.isFile())
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    }
};

ExportedFileOpener* g_opener = nullptr;

} // namespace

ExportedFileOpener& ExportedFileOpener::instance()
{
    static DesktopExportedFileOpener desktop;
    return g_opener ? *g_opener : desktop;
}

void ExportedFileOpener::setInstance(ExportedFileOpener* opener)
{
    g_opener = opener;
}

} // namespace zv
