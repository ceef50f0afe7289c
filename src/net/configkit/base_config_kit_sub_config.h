#pragma once

#include <QtGlobal>

namespace zv {

class JsonReader;

/// The range of build numbers to which a notice or a version offer applies.
/// A negative minimum is no lower bound; a maximum of 0 or less is no upper
/// bound. A minimum of 0 is therefore a real bound that every build meets.
struct BaseConfigKitSubConfig
{
    qint64 minVersionCode = -1;
    qint64 maxVersionCode = -1;

    /// Whether the build number lies in the range (both ends included).
    bool inRange(qint64 buildNumber) const
    {
        return (minVersionCode < 0 || buildNumber >= minVersionCode) &&
               (maxVersionCode <= 0 || buildNumber <= maxVersionCode);
    }

protected:
    /// Reads "minVersionCode" and "maxVersionCode" (absent or null: -1).
    void readRange(JsonReader& reader);
};

} // namespace zv
