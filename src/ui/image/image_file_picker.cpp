/*
 * Asks the user for files through a Qt dialog and resumes the waiting coroutine with the chosen
 * paths. pickFiles builds the name filter, opens the dialog in the folder startFolder gives and
 * awaits a Completion that a selection or the end of the dialog fulfils. instance hands out the
 * picker set by setInstance, or else the built-in one.
 */
#include "ui/image/image_file_picker.h"

#include "ui/kit/completion.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

namespace zv {

namespace {

class DesktopImageFilePicker final : public ImageFilePicker
{
public:
    QCoro::Task<FilePickResult> pickFiles(QWidget* context, QString groupLabel,
                                          QStringList extensions) override
    {
        QWidget* window = context ? context->window() : nullptr;
        QStringList patterns;
        for (const QString& extension : extensions)
            patterns.append(QStringLiteral("*.") + extension);
        // The non-native dialog runs inside this process and is shown with
        // open(), so the event loop goes on while the user chooses.
        QPointer<QFileDialog> dialog = new QFileDialog(window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setFileMode(QFileDialog::ExistingFiles);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setDirectory(startFolder(extensions));
        // The label "Images" with png and jpg becomes "Images (*.png *.jpg)", the form Qt reads
        // patterns from.
        dialog->setNameFilter(groupLabel + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                              QStringLiteral(")"));
        Completion<QStringList> chosen;
        QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                         [chosen](const QStringList& files) { chosen.complete(files); });
        // A cancel selects nothing, but the dialog deletes itself on closing, so this completes
        // the wait with an empty list. After a selection it runs too, as a second completion, so
        // the first one has to stand.
        QObject::connect(dialog, &QObject::destroyed, [chosen] { chosen.complete({}); });
        dialog->open();
        FilePickResult result;
        result.paths = co_await chosen;
        co_return result;
    }
};

ImageFilePicker* g_picker = nullptr;

} // namespace

QString ImageFilePicker::startFolder(const QStringList& extensions)
{
    static const QStringList pictures{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("webp"), QStringLiteral("heic"), QStringLiteral("heif"),
                                      QStringLiteral("gif"),  QStringLiteral("bmp")};
    // One extension outside the list, such as csv beside png, is enough to choose the documents
    // folder, and so is an empty list.
    bool picture = !extensions.isEmpty();
    for (const QString& extension : extensions)
        picture = picture && pictures.contains(extension.toLower());
    const QString folder = QStandardPaths::writableLocation(picture ? QStandardPaths::PicturesLocation
                                                                    : QStandardPaths::DocumentsLocation);
    // A missing folder would leave the dialog in the working folder.
    if (folder.isEmpty() || !QDir(folder).exists())
        return QDir::homePath();
    return folder;
}

ImageFilePicker& ImageFilePicker::instance()
{
    static DesktopImageFilePicker desktop;
    // The pointer is checked on each call, so a replaced picker takes effect from the next call.
    return g_picker ? *g_picker : desktop;
}

void ImageFilePicker::setInstance(ImageFilePicker* picker)
{
    g_picker = picker;
}

} // namespace zv
