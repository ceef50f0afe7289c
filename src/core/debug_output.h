#pragma once

namespace zv {

/// Keeps debug messages (every logging category's debug level, the
/// uncategorised ones included) out of a program's output unless the user
/// asked for them: QT_LOGGING_RULES and QT_LOGGING_CONF still decide, and so
/// does a qtlogging.ini of the user's. Warnings and worse always show.
class DebugOutput final
{
public:
    DebugOutput() = delete;

    /// Called by a program's main before anything logs.
    static void quietUnlessAsked();
};

} // namespace zv
