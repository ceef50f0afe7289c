#include "server/attempt_guard.h"

#include "core/clock.h"

#include <algorithm>

namespace zv::server {

namespace {

// A key that has not failed for a day starts again from nothing.
constexpr qint64 kForgetAfterMs = 24LL * 3600 * 1000;

} // namespace

AttemptGuard::AttemptGuard(int freeTries, qint64 firstWaitMs, qint64 maxWaitMs)
    : m_freeTries(freeTries), m_firstWaitMs(firstWaitMs), m_maxWaitMs(maxWaitMs)
{
}

qint64 AttemptGuard::waitMs(const QString& key) const
{
    const auto it = m_tries.constFind(key);
    if (it == m_tries.cend())
        return 0;
    return std::max<qint64>(0, it->lockedUntilMs - Clock::instance().nowMs());
}

void AttemptGuard::failed(const QString& key)
{
    const qint64 now = Clock::instance().nowMs();
    forgetOld(now);
    Tries& tries = m_tries[key];
    ++tries.failures;
    tries.lastMs = now;
    // The last free failure already makes the next try wait.
    const int over = tries.failures - m_freeTries + 1;
    if (over <= 0)
        return;
    qint64 wait = m_firstWaitMs;
    for (int i = 1; i < over && wait < m_maxWaitMs; ++i)
        wait *= 2;
    tries.lockedUntilMs = now + std::min(wait, m_maxWaitMs);
}

void AttemptGuard::succeeded(const QString& key)
{
    m_tries.remove(key);
}

void AttemptGuard::forgetOld(qint64 nowMs)
{
    // Swept now and then, so keys that stopped trying do not pile up.
    if (nowMs - m_lastSweepMs < kForgetAfterMs / 24)
        return;
    m_lastSweepMs = nowMs;
    for (auto it = m_tries.begin(); it != m_tries.end();) {
        if (nowMs - it->lastMs > kForgetAfterMs && it->lockedUntilMs <= nowMs)
            it = m_tries.erase(it);
        else
            ++it;
    }
}

} // namespace zv::server
