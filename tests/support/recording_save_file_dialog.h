#pragma once

// Header-only: it uses the ui layer, so only ui tests include it.

#include "ui/image/save_file_dialog.h"

#include <QStringList>

namespace zv::test {

/// Answers save dialogs from a script instead of showing one; installs
/// itself for its lifetime and records every suggested name.
class RecordingSaveFileDialog final : public SaveFileDialog
{
public:
    RecordingSaveFileDialog() { SaveFileDialog::setInstance(this); }
    ~RecordingSaveFileDialog() override { SaveFileDialog::setInstance(nullptr); }
    Q_DISABLE_COPY_MOVE(RecordingSaveFileDialog)

    QCoro::Task<SaveFileChoice> chooseSavePath(QWidget* context, QString suggestedName) override
    {
        Q_UNUSED(context)
        suggestedNames.append(suggestedName);
        // A copy: the coroutine hands its value on by moving it.
        SaveFileChoice choice = nextChoice;
        co_return choice;
    }

    /// What the next dialogs answer: a path, nothing (cancelled) or an error.
    SaveFileChoice nextChoice;
    QStringList suggestedNames;
};

} // namespace zv::test
