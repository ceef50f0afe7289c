#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

namespace zv {

/// Hands a file to the system's share sheet. This desktop build has none:
/// its form puts a picture on the clipboard and tells the user so, and
/// answers `Unavailable` for a file it cannot read as a picture. Tests
/// install a recording fake.
class ShareService
{
public:
    enum class Status
    {
        Done,
        Unavailable,
    };

    virtual ~ShareService() = default;

    /// Shares the file of the given type with a text.
    virtual QCoro::Task<Status> shareFile(QWidget* context, QString path, QString mimeType, QString text) = 0;

    static ShareService& instance();
    /// Replaces the service; nullptr restores the desktop one. The caller keeps ownership.
    static void setInstance(ShareService* service);
};

} // namespace zv
