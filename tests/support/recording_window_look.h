#pragma once

// Header-only: it uses the ui layer, so only tests of ui and app include it.

#include "ui/theme/window_look.h"

#include <QList>

namespace zv::test {

/// Records every look given to a window instead of applying it; installs
/// itself for its lifetime.
class RecordingWindowLook final : public WindowLook
{
public:
    RecordingWindowLook() { WindowLook::setInstance(this); }
    ~RecordingWindowLook() override { WindowLook::setInstance(nullptr); }

    void setBrightness(QWidget*, bool dark) override { looks.append(dark); }
    bool lastIsDark() const { return !looks.isEmpty() && looks.last(); }

    QList<bool> looks;
};

} // namespace zv::test
