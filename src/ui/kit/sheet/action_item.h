#pragma once

#include "ui/theme/theme_data.h"

#include <QIcon>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zv {

/// One action of a sheet header, drawn by a `ListSheetActionButton`: a text,
/// an icon or both, or a ready view (`child`) that replaces everything else.
struct ActionItem
{
    std::optional<QString> text;
    /// The style of a text-only action (made bold).
    std::optional<TextStyle> textStyle;
    std::optional<QIcon> icon;
    std::function<void()> onTap;
    /// The accessible name of a text-only or icon-only action.
    std::optional<QString> semanticsLabel;
    /// Text before icon.
    bool textFirst = false;
    /// The label in the theme's secondary colour instead of the body text colour.
    bool useSecondaryColor = false;
    /// No outline.
    bool noBorder = false;
    /// A ready view, made for the button that shows it.
    std::function<QWidget*(QWidget* parent)> child;
};

} // namespace zv
