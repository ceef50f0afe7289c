#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

class QWidget;

namespace zv {

/// Where the user chose to save a file: a path, nothing when cancelled, or
/// why the dialog could not be shown.
struct SaveFileChoice
{
    std::optional<QString> path;
    std::optional<QString> error;
};

/// Asks the user where to save a file. The desktop form is a non-native
/// save dialog (it asks before replacing a file); tests install a recording
/// fake that answers from a script.
class SaveFileDialog
{
public:
    virtual ~SaveFileDialog() = default;

    virtual QCoro::Task<SaveFileChoice> chooseSavePath(QWidget* context, QString suggestedName) = 0;

    /// The folder the desktop dialog opens in for `suggestedName`: the
    /// user's pictures for an image, their documents for anything else (an
    /// export), the home folder when that folder is missing; never the
    /// folder the program was started from.
    static QString startFolder(const QString& suggestedName);

    static SaveFileDialog& instance();
    /// Replaces the dialog; nullptr restores the desktop one. The caller keeps ownership.
    static void setInstance(SaveFileDialog* dialog);
};

} // namespace zv
