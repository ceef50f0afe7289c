#pragma once

// Header-only: it uses the ui layer, so only ui tests include it.

#include "ui/image/image_file_picker.h"

#include <QList>
#include <QStringList>

namespace zv::test {

/// Answers file picks from a script instead of showing a dialog; installs
/// itself for its lifetime and records every request.
class RecordingImageFilePicker final : public ImageFilePicker
{
public:
    struct Request
    {
        QString groupLabel;
        QStringList extensions;
    };

    RecordingImageFilePicker() { ImageFilePicker::setInstance(this); }
    ~RecordingImageFilePicker() override { ImageFilePicker::setInstance(nullptr); }
    Q_DISABLE_COPY_MOVE(RecordingImageFilePicker)

    QCoro::Task<FilePickResult> pickFiles(QWidget* context, QString groupLabel,
                                          QStringList extensions) override
    {
        Q_UNUSED(context)
        requests.append({groupLabel, extensions});
        // A copy: the coroutine hands its value on by moving it.
        FilePickResult answer = nextAnswer;
        co_return answer;
    }

    /// What the next picks answer: the files, or an error.
    FilePickResult nextAnswer;
    QList<Request> requests;
};

} // namespace zv::test
