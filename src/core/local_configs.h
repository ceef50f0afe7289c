#pragma once

namespace zv {

/// A switch that lives only on the device: keypad vibration (per-user
/// "isVibrateOpen", default off, read once per run).
class LocalConfigs final
{
public:
    static bool isVibrateOn();
    /// Forgets the cached switch (tests).
    static void resetCaches();
};

} // namespace zv
