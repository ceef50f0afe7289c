#include "ui/image/image_file_picker.h"

#include "ui/kit/completion.h"

#include <QFileDialog>
#include <QPointer>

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
        dialog->setNameFilter(groupLabel + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                              QStringLiteral(")"));
        Completion<QStringList> chosen;
        QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                         [chosen](const QStringList& files) { chosen.complete(files); });
        QObject::connect(dialog, &QObject::destroyed, [chosen] { chosen.complete({}); });
        dialog->open();
        FilePickResult result;
        result.paths = co_await chosen;
        co_return result;
    }
};

ImageFilePicker* g_picker = nullptr;

} // namespace

ImageFilePicker& ImageFilePicker::instance()
{
    static DesktopImageFilePicker desktop;
    return g_picker ? *g_picker : desktop;
}

void ImageFilePicker::setInstance(ImageFilePicker* picker)
{
    g_picker = picker;
}

} // namespace zv
