#pragma once

#include <QtGlobal>

namespace zv {

/// Slows down guessing of the lock code: after every fifth wrong code in a
/// row the code is refused for a while, 30 s after the fifth, twice as long
/// after each further five. The count and the end of the wait are kept per
/// user in the settings store, so a restart does not lift a wait; a right
/// code, a new code and removing the lock clear both.
class PinAttemptGuard final
{
public:
    PinAttemptGuard() = delete;

    static constexpr int kFailuresPerWait = 5;
    static constexpr qint64 kFirstWaitMs = 30000;

    /// Wrong codes in a row so far.
    static int failures();
    /// The end (epoch ms) of the wait in force, 0 when codes are taken. A
    /// stored end further away than the wait it belongs to (the clock was
    /// set back) counts from now instead.
    static qint64 waitUntilMs();
    /// Counts one more wrong code; answers the end of the wait it starts, or
    /// the wait already in force, or 0.
    static qint64 recordFailure();
    /// Forgets the count and the wait.
    static void reset();
    /// The wait that the given count of wrong codes starts (0 for none).
    static qint64 waitForFailures(int failures);
};

} // namespace zv
