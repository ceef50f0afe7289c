#pragma once

#include "ui/kit/zv_refresh_button_base.h"

namespace zv {

/// The app-bar form of the refresh button: hover text "Refresh", its face
/// in the theme's on-primary colour. A page keeps a QPointer to it; while
/// the button is not on screen (for instance signed out) the pointer is
/// null and the page skips the start and stop calls.
class ZVRefreshAppBarButton final : public ZVRefreshButtonBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVRefreshAppBarButton)

public:
    explicit ZVRefreshAppBarButton(std::function<void()> onRefresh, QWidget* parent = nullptr);

protected:
    QColor faceColor() const override;
};

} // namespace zv
