#pragma once

#include <QString>
#include <optional>

namespace zv {

/// The server region (mainland or overseas) and the bill image host of that
/// region. The region mark is the device-wide "client_location_mark": "xp"
/// (any non-empty text) means overseas. Built-in image hosts are deployment
/// settings ("image_host", "image_host_overseas").
class ImageHostConfig final
{
public:
    static bool isOverseas();
    /// The region mark, the empty text for the mainland; cached at first read.
    static QString getLocationConfig();
    static QString getImageHost();
    /// Switches the region: stores the mark ("xp" or removed), points the
    /// image host and the request layer at the new region and records the
    /// switch in the user log.
    static void updateLocation(bool overseas);
    /// A guess that the user is outside the mainland: true unless the system
    /// is set for the Chinese mainland.
    static bool maybeOverseas();
    /// Replaces the guess of `maybeOverseas` (tests); nothing restores the system's.
    static void setMaybeOverseasForTests(std::optional<bool> value);

    static QString imageHostOf(bool overseas);
    /// Forgets the cached mark and image host (tests).
    static void clearCaches();
};

} // namespace zv
