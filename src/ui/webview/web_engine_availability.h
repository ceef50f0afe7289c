#pragma once

#include <QString>
#include <functional>

namespace zv {

/// Whether the in-app web view can start in this process, decided before
/// anything of the web engine is made: its browser engine refuses to run as
/// root with its sandbox on, and ends the whole program when asked to, and
/// it needs its helper program. The application never turns the sandbox
/// off by itself: a renderer without it, showing pages from outside, would
/// run with every right of the user. Where the engine cannot run, web pages
/// open in the system's browser instead, and the user is told so once.
class WebEngineAvailability final
{
public:
    WebEngineAvailability() = delete;

    /// Why the engine cannot run here; empty when it can.
    static QString obstacle();
    static bool canStart() { return obstacle().isEmpty(); }
    /// Records that the engine failed while running (its renderer ended at
    /// the first page): it is not tried again in this process.
    static void markBroken(const QString& why);
    /// Tells the user, once per process, that web pages open in the system
    /// browser here.
    static void noticeFallbackOnce();

    /// Tests: replaces the check (an empty function restores it) and forgets
    /// the notice and a recorded failure.
    static void setObstacleForTests(std::function<QString()> check);
};

} // namespace zv
