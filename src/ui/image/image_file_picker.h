#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace zv {

/// What the user picked: the chosen files (none when cancelled), or why the
/// dialog could not be shown.
struct FilePickResult
{
    QStringList paths;
    std::optional<QString> error;
};

/// Lets the user choose several image files. The desktop form is a
/// non-native file dialog over the window of its context; tests install a
/// recording fake that answers from a script.
class ImageFilePicker
{
public:
    virtual ~ImageFilePicker() = default;

    /// Asks for files of one type group, labelled `groupLabel`, that end in
    /// one of the extensions (without dots).
    virtual QCoro::Task<FilePickResult> pickFiles(QWidget* context, QString groupLabel,
                                                  QStringList extensions) = 0;

    /// The folder the desktop dialog opens in: the user's pictures when
    /// every extension is a picture's, their documents otherwise (a file to
    /// import), the home folder when that folder is missing; never the
    /// folder the program was started from.
    static QString startFolder(const QStringList& extensions);

    static ImageFilePicker& instance();
    /// Replaces the picker; nullptr restores the desktop one. The caller keeps ownership.
    static void setInstance(ImageFilePicker* picker);
};

} // namespace zv
