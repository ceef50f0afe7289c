#pragma once

#include <QHash>
#include <QString>

namespace zv::server {

class ServerStore;

/// The service's id counters. Each named sequence hands out every id once:
/// its next value is kept in the store (with the request's other writes) and
/// never goes back, so an id that belonged to a deleted account, book or
/// record is never given to anybody again, a restart included. Without a
/// store the sequences live in memory.
class IdSequences final
{
public:
    explicit IdSequences(ServerStore* store = nullptr);
    Q_DISABLE_COPY_MOVE(IdSequences)

    /// Reads and keeps the sequences in this store from now on.
    void setStore(ServerStore* store);

    /// The first of `count` new ids of the sequence, which starts at `first`.
    qint64 next(const QString& name, qint64 first, qint64 count = 1);
    /// The id the sequence would hand out next.
    qint64 peek(const QString& name, qint64 first) const;
    /// Moves the sequence past an id that is in use (records kept before the
    /// sequence was, or placed with their id).
    void passed(const QString& name, qint64 id);

private:
    qint64 current(const QString& name, qint64 first) const;
    void keep(const QString& name, qint64 next);

    ServerStore* m_store = nullptr;
    mutable QHash<QString, qint64> m_next;
};

} // namespace zv::server
