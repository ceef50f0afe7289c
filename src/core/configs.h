#pragma once

#include <QDateTime>
#include <QString>

namespace zv {

/// The launch time of this run and the device id.
class Configs final
{
public:
    /// Records the launch time once; later calls keep the first time.
    static void init();
    /// The local date and time of the first init(), invalid before it.
    static QDateTime launchTime();

    /// The device id sent with every request: the device-wide
    /// "local_device_id", made (a random UUID v4 text) and saved when
    /// missing or empty. Cached for the run.
    static QString getDeviceID();

    /// Forgets the cached launch time and device id (tests).
    static void resetCaches();
};

} // namespace zv
