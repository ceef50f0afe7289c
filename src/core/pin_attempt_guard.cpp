/*
 * Counts wrong lock codes per user and imposes a wait after every kFailuresPerWait of them, each
 * wait twice the one before up to a cap. recordFailure() stores the count and the end of the wait,
 * waitUntilMs() reads both back, and reset() removes both. Since they live in the settings store,
 * a restart does not end a wait.
 */
#include "core/pin_attempt_guard.h"

#include "core/clock.h"
#include "core/kv.h"
#include "core/kv_type_error.h"

#include <QDebug>
#include <algorithm>

namespace zv {

namespace {

const QString kFailuresKey = QStringLiteral("securityPinFailures");
const QString kWaitUntilKey = QStringLiteral("securityPinWaitUntil");
// Keeps the doubling inside qint64; 2^20 times 30 s is already about a year.
constexpr int kMaxDoublings = 20;

qint64 readInt(const QString& key)
{
    try {
        return KV::getUserInt(key, 0);
    } catch (const KvTypeError& e) {
        qWarning() << "PinAttemptGuard: a stored value has the wrong kind:" << e.what();
        return 0;
    }
}

} // namespace

int PinAttemptGuard::failures()
{
    return int(std::clamp<qint64>(readInt(kFailuresKey), 0, 1'000'000));
}

qint64 PinAttemptGuard::waitForFailures(int failures)
{
    if (failures < kFailuresPerWait || failures % kFailuresPerWait != 0)
        return 0;
    // The first full group gives 0 doublings and so kFirstWaitMs; the third gives 2 and so four
    // times that.
    const int doublings = std::min(failures / kFailuresPerWait - 1, kMaxDoublings);
    return kFirstWaitMs << doublings;
}

qint64 PinAttemptGuard::waitUntilMs()
{
    const qint64 end = readInt(kWaitUntilKey);
    const qint64 now = Clock::instance().nowMs();
    if (end <= now)
        return 0;
    const int n = failures();
    // Rounds down to the last count that started a wait. The stored end is then capped at that
    // wait's length from now, so a clock set back cannot stretch the wait beyond it.
    const qint64 longest = waitForFailures(n - n % kFailuresPerWait);
    if (longest <= 0)
        return 0;
    return std::min(end, now + longest);
}

qint64 PinAttemptGuard::recordFailure()
{
    const int n = failures() + 1;
    KV::saveUserInt(kFailuresKey, n);
    const qint64 wait = waitForFailures(n);
    if (wait <= 0)
        return waitUntilMs();
    const qint64 end = Clock::instance().nowMs() + wait;
    KV::saveUserInt(kWaitUntilKey, end);
    return end;
}

void PinAttemptGuard::reset()
{
    KV::removeUser(kFailuresKey);
    KV::removeUser(kWaitUntilKey);
}

} // namespace zv
