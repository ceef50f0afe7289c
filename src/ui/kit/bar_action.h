#pragma once

#include "ui/kit/kit_icon.h"

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QAbstractButton;
class QWidget;

namespace zv {

/// What a trailing app-bar action shows: an icon, else an asset picture,
/// else a text.
struct BarActionOptions
{
    std::optional<KitIcon::Kind> icon{};
    /// An asset path such as "assets/icons/ic_appbar_add.png".
    std::optional<QString> iconAsset{};
    /// The app bar's text colour when none.
    std::optional<QColor> iconColor{};
    std::optional<QString> title{};
    /// The hover text of an icon action.
    std::optional<QString> tooltips{};
};

/// One trailing action of a `ZVAppBar`. With `icon`: an icon button (the
/// asset and title are ignored); else with `iconAsset`: the picture at 24 x
/// 24, tinted alike; both with an empty accessible name and `tooltips` as
/// hover text. Else a text button of `title` in the app bar's text style.
/// A press calls `onPressed`. Drawn in the app bar's colours, the action
/// takes those of a new theme at once; a given `iconColor` does so when it
/// is a theme colour (a text or caption colour) and stays otherwise.
QAbstractButton* buildSimpleBarAction(QWidget* parent, std::function<void()> onPressed,
                                      const BarActionOptions& options);

} // namespace zv
