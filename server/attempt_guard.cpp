/*
 * Turns repeated failures of a key into growing waits. A failure updates the entry in memory and
 * writes it through to the store, if one is set; a success removes both. The questions about waits
 * and tries left read only the memory, so `keepIn` has to run before them if counts from an
 * earlier run are to matter.
 */
#include "server/attempt_guard.h"

#include "core/clock.h"
#include "server/server_store.h"

#include <QJsonObject>

#include <algorithm>

namespace zv::server {

namespace {

// A key that has not failed for a day starts again from nothing.
constexpr qint64 kForgetAfterMs = 24LL * 3600 * 1000;

const QString kFailures = QStringLiteral("failures");
const QString kUntil = QStringLiteral("until");
const QString kLast = QStringLiteral("last");

} // namespace

AttemptGuard::AttemptGuard(int freeTries, qint64 firstWaitMs, qint64 maxWaitMs)
    : m_freeTries(freeTries), m_firstWaitMs(firstWaitMs), m_maxWaitMs(maxWaitMs)
{
}

void AttemptGuard::keepIn(ServerStore* store, const QString& kind)
{
    m_store = store;
    m_kind = kind;
    if (!m_store)
        return;
    for (const ServerStore::Row& row : m_store->rows(kind)) {
        Tries tries;
        tries.failures = row.body.value(kFailures).toInt();
        // Read as 64 bits: `toInt` would answer 0 for a time beyond the range of int, and the wait
        // would be lost.
        tries.lockedUntilMs = row.body.value(kUntil).toInteger();
        tries.lastMs = row.body.value(kLast).toInteger();
        if (tries.failures > 0)
            m_tries.insert(row.key, tries);
    }
}

qint64 AttemptGuard::waitMs(const QString& key) const
{
    const auto it = m_tries.constFind(key);
    if (it == m_tries.cend())
        return 0;
    return std::max<qint64>(0, it->lockedUntilMs - Clock::instance().nowMs());
}

int AttemptGuard::triesLeft(const QString& key) const
{
    return std::max(0, m_freeTries - m_tries.value(key).failures);
}

void AttemptGuard::failed(const QString& key)
{
    const qint64 now = Clock::instance().nowMs();
    // The sweep comes before the reference below is taken, since erasing from the hash may
    // invalidate it.
    forgetOld(now);
    Tries& tries = m_tries[key];
    ++tries.failures;
    tries.lastMs = now;
    // The last free failure already makes the next try wait.
    const int over = tries.failures - m_freeTries + 1;
    // With 3 free tries and waits from 1000 to 5000 ms, failure 3 waits 1000, failure 4 waits
    // 2000, failure 5 waits 4000 and failure 6 waits 5000. The doubling stops at the cap, however
    // many failures follow.
    if (over > 0) {
        qint64 wait = m_firstWaitMs;
        for (int i = 1; i < over && wait < m_maxWaitMs; ++i)
            wait *= 2;
        tries.lockedUntilMs = now + std::min(wait, m_maxWaitMs);
    }
    keep(key, tries);
}

void AttemptGuard::succeeded(const QString& key)
{
    if (m_tries.remove(key) > 0)
        drop(key);
}

void AttemptGuard::forgetOld(qint64 nowMs)
{
    // Swept now and then, so keys that stopped trying do not pile up.
    if (nowMs - m_lastSweepMs < kForgetAfterMs / 24)
        return;
    m_lastSweepMs = nowMs;
    for (auto it = m_tries.begin(); it != m_tries.end();) {
        // A key whose wait still runs is kept, however old its last failure.
        if (nowMs - it->lastMs > kForgetAfterMs && it->lockedUntilMs <= nowMs) {
            // The store row goes first, because `erase` destroys the key the iterator refers to.
            drop(it.key());
            it = m_tries.erase(it);
        } else {
            ++it;
        }
    }
}

void AttemptGuard::keep(const QString& key, const Tries& tries)
{
    if (m_store)
        m_store->put(
            m_kind, QString(), key,
            QJsonObject{{kFailures, tries.failures}, {kUntil, tries.lockedUntilMs}, {kLast, tries.lastMs}});
}

void AttemptGuard::drop(const QString& key)
{
    if (m_store)
        m_store->remove(m_kind, QString(), key);
}

} // namespace zv::server
