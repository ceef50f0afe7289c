/*
 * Picks a start folder from the suggested name, then runs a Qt save dialog as a coroutine that
 * resumes once the user has chosen a file or the dialog is gone. Callers reach it through
 * `instance()`, which prefers the dialog held in the file-wide `g_dialog` and otherwise hands out
 * one built-in object shared by all callers.
 */
#include "ui/image/save_file_dialog.h"

#include "ui/kit/completion.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

namespace zv {

namespace {

class DesktopSaveFileDialog final : public SaveFileDialog
{
public:
    QCoro::Task<SaveFileChoice> chooseSavePath(QWidget* context, QString suggestedName) override
    {
        QWidget* window = context ? context->window() : nullptr;
        const QString folder = startFolder(suggestedName);
        QPointer<QFileDialog> dialog = new QFileDialog(window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDirectory(folder);
        dialog->selectFile(suggestedName);
        Completion<std::optional<QString>> chosen;
        QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                         [chosen](const QString& file) { chosen.complete(file); });
        // Every way of closing without a selection ends here, including the parent window being
        // destroyed, so the awaiting coroutine is not left hanging. It also fires after a
        // selection, so the result relies on the first completion being the one that counts.
        QObject::connect(dialog, &QObject::destroyed, [chosen] { chosen.complete(std::nullopt); });
        dialog->open();
        SaveFileChoice choice;
        choice.path = co_await chosen;
        if (choice.path && choice.path->isEmpty())
            choice.path.reset();
        co_return choice;
    }
};

SaveFileDialog* g_dialog = nullptr;

} // namespace

QString SaveFileDialog::startFolder(const QString& suggestedName)
{
    static const QStringList pictures{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("webp")};
    // Only the last suffix counts, in any letter case: "Photo.PNG" gives "png" and the pictures
    // folder, "notes.tar.gz" gives "gz" and the documents folder.
    const bool picture = pictures.contains(QFileInfo(suggestedName).suffix().toLower());
    const QString folder = QStandardPaths::writableLocation(picture ? QStandardPaths::PicturesLocation
                                                                    : QStandardPaths::DocumentsLocation);
    // A missing folder would leave the dialog in the working folder.
    if (folder.isEmpty() || !QDir(folder).exists())
        return QDir::homePath();
    return folder;
}

SaveFileDialog& SaveFileDialog::instance()
{
    static DesktopSaveFileDialog desktop;
    return g_dialog ? *g_dialog : desktop;
}

void SaveFileDialog::setInstance(SaveFileDialog* dialog)
{
    g_dialog = dialog;
}

} // namespace zv
