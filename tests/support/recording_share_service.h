#pragma once

// Header-only: it uses the ui layer, so only ui tests include it.

#include "ui/share/share_service.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QCoroTimer>

#include <chrono>

namespace zv::test {

/// Records what is handed to the share sheet instead of showing one;
/// installs itself for its lifetime. It notes, at the moment of the call,
/// the file's bytes and its folder's permissions, since the caller may
/// remove both afterwards.
class RecordingShareService final : public ShareService
{
public:
    struct Call
    {
        QString path;
        QString mimeType;
        QString text;
        QByteArray bytes;
        QFileDevice::Permissions folderPermissions;
    };

    RecordingShareService() { ShareService::setInstance(this); }
    ~RecordingShareService() override { ShareService::setInstance(nullptr); }
    Q_DISABLE_COPY_MOVE(RecordingShareService)

    QCoro::Task<Status> shareFile(QWidget* context, QString path, QString mimeType, QString text) override
    {
        Q_UNUSED(context)
        Call call{path, mimeType, text, {}, {}};
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            call.bytes = file.readAll();
        call.folderPermissions = QFileInfo(QFileInfo(path).absolutePath()).permissions();
        calls.append(call);
        if (delay.count() > 0)
            co_await QCoro::sleepFor(delay);
        const Status answer = nextStatus;
        co_return answer;
    }

    Status nextStatus = Status::Done;
    /// How long the share sheet stays open before it answers.
    std::chrono::milliseconds delay{0};
    QList<Call> calls;
};

} // namespace zv::test
