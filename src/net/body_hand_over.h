#pragma once

#include <QCoroTask>
#include <QObject>

class QNetworkReply;

namespace zv {

/// The request bodies of one thread that Qt's network thread has not taken
/// yet. That thread pulls a body through the event loop of the thread that
/// made the request, so a caller about to do long work of its own (a commit)
/// lets the requests it just made leave first. `drained` is emitted each time
/// the last counted body is taken (or its reply ends without it).
class BodyHandOver final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BodyHandOver)

public:
    /// The instance of the calling thread, made on first use.
    static BodyHandOver& ofThisThread();

    /// Counts the reply's body as waiting until the reply reports it sent
    /// whole, finishes or is destroyed, whichever comes first.
    void count(QNetworkReply* reply);
    /// Bodies counted and not taken yet.
    int waiting() const { return m_waiting; }
    /// Resumes once no body waits (at once when none does), or after `maxMs`.
    QCoro::Task<void> drain(int maxMs);

Q_SIGNALS:
    void drained();

private:
    BodyHandOver() = default;
    void handed();

    int m_waiting = 0;
};

} // namespace zv
