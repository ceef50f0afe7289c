#pragma once

#include <QList>
#include <QSize>
#include <optional>

namespace zv {

/// One attached display: its full size and, where the platform reports it,
/// its visible size (the work area without the task bar).
struct DisplayInfo
{
    QSize fullSize;
    std::optional<QSize> visibleSize;

    bool operator==(const DisplayInfo&) const = default;
};

/// The attached displays. The real one asks the GUI application's screens;
/// tests install a fake with chosen displays.
class DisplayList
{
public:
    virtual ~DisplayList() = default;

    virtual QList<DisplayInfo> displays() const = 0;

    static DisplayList& instance();
    /// Replaces the list; nullptr restores the system one. The caller keeps ownership.
    static void setInstance(DisplayList* list);
};

} // namespace zv
