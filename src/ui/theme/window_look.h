#pragma once

class QWidget;

namespace zv {

/// The light or dark look of a top-level window's frame. Qt 6.4 has no
/// title-bar brightness call, so the system one gives the window the
/// palette of the matching theme and records the look on the window
/// (property "zvDarkLook"); tests install a recorder.
class WindowLook
{
public:
    virtual ~WindowLook() = default;

    virtual void setBrightness(QWidget* window, bool dark) = 0;

    static WindowLook& instance();
    /// Replaces the look; nullptr restores the system one. The caller keeps ownership.
    static void setInstance(WindowLook* look);
};

} // namespace zv
