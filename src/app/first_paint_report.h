#pragma once

class QObject;

namespace zv {

/// A measurement seam for the start-up benchmarks, off unless the
/// environment asks for it. With ZELVIK_REPORT_FIRST_PAINT naming a file,
/// the moment the home month's bill rows are first painted is written there
/// once, as the system's monotonic clock in nanoseconds; with
/// ZELVIK_EXIT_AFTER_FIRST_PAINT=1 as well, the application then quits.
///
/// With ZELVIK_OPEN_ACCOUNT naming an account id as well, that account's
/// details page is opened (as a tap on it does) right after the home's first
/// paint, and the line gets two more moments: the opening, and the first
/// paint of the page's list with its bills; the application quits after
/// that one instead.
class FirstPaintReport final
{
public:
    FirstPaintReport() = delete;

    /// Reads the environment once, before the event loop runs.
    static void installFromEnvironment();
    /// Whether paints are watched; the only cost while off.
    static bool active() { return s_active; }
    /// Called after a paint event was handled by `receiver`.
    static void afterPaint(QObject* receiver);

private:
    static inline bool s_active = false;
};

} // namespace zv
