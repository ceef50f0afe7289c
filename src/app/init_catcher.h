#pragma once

namespace zv {

/// Installs error reporting once, before the first view is built: the catcher
/// with one CrashKitHandler, and a terminate handler that builds the same
/// report, gives its post up to 5000 ms, then ends the process. (The
/// application's notify and startTask feed the same catcher.)
void initCatcher();

} // namespace zv
