#pragma once

#include <QString>
#include <optional>

namespace zv {

/// One progress report of a network image download.
struct ImageLoadProgress
{
    /// Total size in bytes, when the server told it.
    std::optional<qint64> total;
    qint64 received = 0;
    /// Share received, 0 to 1 (0 while the total is unknown).
    double fraction = 0;

    /// "percent=42.50%; download: 425; total: 1000" ("--" for a missing total).
    QString toString() const;
};

} // namespace zv
