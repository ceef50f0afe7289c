#pragma once

#include "ui/kit/option/tap_surface.h"

#include <functional>

namespace zv {

/// The settings card of the cross-platform page: a picture, the title and
/// the platforms it names. In the desktop two-pane settings a tap selects
/// the pane "cross_platform" (through `selectDesktopPane`); elsewhere it
/// pushes `CrossPlatformPage`.
class CrossPlatformWidget final : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CrossPlatformWidget)

public:
    static inline const QString kPaneId = QStringLiteral("cross_platform");

    explicit CrossPlatformWidget(bool inDesktopPane, QWidget* parent = nullptr);

    /// Sets the right pane of the desktop settings; the settings screen fills it.
    static std::function<void(const QString& paneId)>& selectDesktopPane();

    bool inDesktopPane() const { return m_inDesktopPane; }
    void open();

private:
    bool m_inDesktopPane;
};

} // namespace zv
