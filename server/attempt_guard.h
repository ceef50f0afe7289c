#pragma once

#include <QHash>
#include <QString>

namespace zv::server {

class ServerStore;

/// Slows down guessing: counts the failed tries of each key (an account, a
/// client address, a user asking for invitations) and, from the
/// `freeTries`-th failure on, makes the key wait before its next try, twice as long after
/// each further failure up to `maxWaitMs`. A success clears the key. Time is
/// the shared `Clock`'s.
///
/// Kept in a store (`keepIn`), the counts and waits outlive the service, so a
/// restart gives nobody a fresh set of tries.
class AttemptGuard final
{
public:
    AttemptGuard(int freeTries, qint64 firstWaitMs, qint64 maxWaitMs);

    /// Loads the counts the store holds under `kind` and keeps every later
    /// change there. Without a store the counts live in memory only.
    void keepIn(ServerStore* store, const QString& kind);

    /// How long the key must wait before it may try again; 0 when it may now.
    qint64 waitMs(const QString& key) const;
    /// How many more failures the key has before it must wait.
    int triesLeft(const QString& key) const;
    /// The key tried and failed.
    void failed(const QString& key);
    /// The key tried and succeeded: its count starts again.
    void succeeded(const QString& key);

private:
    struct Tries
    {
        int failures = 0;
        qint64 lockedUntilMs = 0;
        qint64 lastMs = 0;
    };

    void forgetOld(qint64 nowMs);
    void keep(const QString& key, const Tries& tries);
    void drop(const QString& key);

    int m_freeTries;
    qint64 m_firstWaitMs;
    qint64 m_maxWaitMs;
    QHash<QString, Tries> m_tries;
    qint64 m_lastSweepMs = 0;
    ServerStore* m_store = nullptr;
    QString m_kind;
};

} // namespace zv::server
