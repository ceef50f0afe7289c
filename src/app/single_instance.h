#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace zv {

/// Keeps one running application per data folder: two would each rewrite
/// the whole settings file and share the database.
///
/// The first start holds a lock file in the folder and listens on a local
/// socket there (owner-only, like the folder). A later start finds the lock
/// taken, asks the running one to raise its window and ends.
///
/// Signals: `raiseRequested` in the first instance when a later start asked
/// for the window; `askFinished` in the later one once the request went out
/// or could not (the running instance did not answer within a few seconds).
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    static constexpr int kAskTimeoutMs = 3000;

    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    /// With the folder's lock already tried (`tryLock`, on any thread; see
    /// `InstanceLockAhead`): the first `acquire` takes that try's outcome
    /// instead of trying again. A null lock is made here, as above.
    SingleInstance(const QString& dataFolder, std::unique_ptr<QLockFile> tried, QObject* parent = nullptr);
    ~SingleInstance() override;

    /// The folder's lock file, held for the whole run (stale only once its
    /// process is gone), not yet tried.
    static std::unique_ptr<QLockFile> makeLock(const QString& dataFolder);

    /// Takes the lock; true when no other instance runs on the folder (this
    /// one then listens for raise requests). A lock that cannot be made at
    /// all (an unwritable folder) does not stop the start: true as well.
    bool acquire();
    /// After a refused acquire: asks the running instance for its window,
    /// without waiting here; `askFinished` follows.
    void askToRaise();

    /// The local socket's name for a data folder: a path inside the folder,
    /// or, where that path is too long for a socket, a name derived from it.
    static QString serverName(const QString& dataFolder);

Q_SIGNALS:
    void raiseRequested();
    void askFinished(bool delivered);

private:
    void listen();

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    /// The lock was tried before it was handed over; the first acquire reads that.
    bool m_tried = false;
    QLocalServer* m_server = nullptr;
    bool m_asked = false;
};

} // namespace zv
