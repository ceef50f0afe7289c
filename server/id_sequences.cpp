/*
 * Serves ids from named counters: current() loads a counter from the store on first use and caches
 * it, and keep() writes each advance to both.
 */
#include "server/id_sequences.h"

#include "server/server_store.h"

#include <QJsonObject>

namespace zv::server {

namespace {

const QString kSequenceKind = QStringLiteral("sequence");
const QString kNext = QStringLiteral("next");

} // namespace

IdSequences::IdSequences(ServerStore* store) : m_store(store) {}

void IdSequences::setStore(ServerStore* store)
{
    m_store = store;
    // Counters cached from the former store must not answer for the new one.
    m_next.clear();
}

qint64 IdSequences::current(const QString& name, qint64 first) const
{
    auto it = m_next.find(name);
    if (it == m_next.end()) {
        const qint64 stored = m_store ? m_store->get(kSequenceKind, QString(), name).value(kNext).toInteger(0) : 0;
        it = m_next.insert(name, stored);
    }
    // `first` is only a floor and is not cached: stored 0 with first 100 gives 100.
    return std::max(*it, first);
}

void IdSequences::keep(const QString& name, qint64 next)
{
    m_next.insert(name, next);
    if (m_store)
        m_store->put(kSequenceKind, QString(), name, QJsonObject{{kNext, next}});
}

qint64 IdSequences::next(const QString& name, qint64 first, qint64 count)
{
    const qint64 id = current(name, first);
    // A count below 1 still uses up one id: from 100, count 0 keeps 101.
    keep(name, id + std::max<qint64>(count, 1));
    return id;
}

qint64 IdSequences::peek(const QString& name, qint64 first) const
{
    return current(name, first);
}

void IdSequences::passed(const QString& name, qint64 id)
{
    // An id below the counter changes nothing: at 8, id 5 leaves 8, id 8 keeps 9.
    if (current(name, 0) <= id)
        keep(name, id + 1);
}

} // namespace zv::server
