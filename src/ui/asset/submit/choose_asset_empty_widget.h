#pragma once

#include "ui/kit/option/tap_surface.h"

#include <functional>

namespace zv {

/// What the account chooser shows when the user has no account at all: a
/// picture, "No corresponding account found" and the offer to add one.
class ChooseAssetEmptyWidget final : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseAssetEmptyWidget)

public:
    static constexpr const char* kPicture = "assets/guide/no_data.svg";
    static constexpr int kPictureHeight = 80;

    explicit ChooseAssetEmptyWidget(std::function<void()> onTap, QWidget* parent = nullptr);
};

} // namespace zv
