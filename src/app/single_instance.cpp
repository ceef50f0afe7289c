/*
 * Lets one process own a data folder through a lock file, and carries a one-line request from a
 * later process to the owner over a local socket. acquire decides the role: the holder of the lock
 * listens, and a refused process can call askToRaise. Both sides derive the socket name from the
 * folder alone.
 */
#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace zv {

namespace {

const QString kLockName = QStringLiteral("instance.lock");
const QString kSocketName = QStringLiteral("instance.sock");
const QByteArray kRaise = QByteArrayLiteral("raise\n");
// sockaddr_un holds 108 bytes with the terminator; leave some room.
constexpr qsizetype kMaxSocketPath = 100;

} // namespace

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : SingleInstance(dataFolder, nullptr, parent)
{
}

SingleInstance::SingleInstance(const QString& dataFolder, std::unique_ptr<QLockFile> tried, QObject* parent)
    : QObject(parent), m_folder(dataFolder), m_lock(std::move(tried))
{
    // A null lock leaves this false, so the first acquire makes its own try.
    m_tried = m_lock != nullptr;
    if (!m_lock)
        m_lock = makeLock(dataFolder);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    if (m_lock->isLocked())
        m_lock->unlock();
}

std::unique_ptr<QLockFile> SingleInstance::makeLock(const QString& dataFolder)
{
    auto lock = std::make_unique<QLockFile>(QDir(dataFolder).filePath(kLockName));
    // The lock is held for the whole run: it is stale only when its process is gone.
    lock->setStaleLockTime(0);
    return lock;
}

QString SingleInstance::serverName(const QString& dataFolder)
{
    const QString path = QDir(dataFolder).absoluteFilePath(kSocketName);
    // The limit counts UTF-8 bytes, not characters: a path of 100 bytes is used as it is, one of
    // 101 becomes "zelvik-" plus 24 hex digits.
    if (path.toUtf8().size() <= kMaxSocketPath)
        return path;
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("zelvik-") + QString::fromLatin1(hash.left(24));
}

bool SingleInstance::acquire()
{
    const bool locked = m_tried ? m_lock->isLocked() : m_lock->tryLock(0);
    // A later acquire tries again, as one without a lock tried ahead does.
    m_tried = false;
    if (locked) {
        listen();
        return true;
    }
    // This error means that another process holds the lock. Other errors fall through: the
    // application starts without a lock and does not listen.
    if (m_lock->error() == QLockFile::LockFailedError)
        return false;
    qWarning() << "SingleInstance: the instance lock cannot be made in" << m_folder << "- starting anyway";
    return true;
}

void SingleInstance::listen()
{
    const QString name = serverName(m_folder);
    // Left by a run that ended without closing it; the lock says nobody uses it.
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                // The request may arrive in pieces; until its newline is there, the bytes stay
                // buffered for the next readyRead.
                if (!peer->canReadLine())
                    return;
                if (peer->readLine() == kRaise)
                    Q_EMIT raiseRequested();
                peer->disconnectFromServer();
            });
        }
    });
    if (!m_server->listen(name))
        qWarning() << "SingleInstance: cannot listen on" << name << ":" << m_server->errorString();
}

void SingleInstance::askToRaise()
{
    auto* socket = new QLocalSocket(this);
    auto finish = [this, socket](bool delivered) {
        if (m_asked)
            return;
        // Set before the socket is closed, since an error or the timeout may call this again;
        // askFinished is emitted for the first outcome only.
        m_asked = true;
        if (delivered)
            socket->disconnectFromServer();
        else
            socket->abort();
        socket->deleteLater();
        Q_EMIT askFinished(delivered);
    };
    connect(socket, &QLocalSocket::connected, this, [socket] { socket->write(kRaise); });
    connect(socket, &QLocalSocket::bytesWritten, this, [socket, finish] {
        // One bytesWritten may cover just part of the request, so only an empty buffer counts as
        // delivered.
        if (socket->bytesToWrite() == 0)
            finish(true);
    });
    connect(socket, &QLocalSocket::errorOccurred, this, [socket, finish](QLocalSocket::LocalSocketError) {
        qWarning() << "SingleInstance: the running instance cannot be reached:" << socket->errorString();
        finish(false);
    });
    // With the socket as context, the timeout is dropped once the socket is deleted.
    QTimer::singleShot(kAskTimeoutMs, socket, [finish] { finish(false); });
    socket->connectToServer(serverName(m_folder));
}

} // namespace zv
