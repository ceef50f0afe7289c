#pragma once

#include "ui/kit/corner_radii.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/theme/theme_data.h"

#include <QList>
#include <functional>
#include <optional>

namespace zv {

class ElidedLabel;
class ArrowIndicatorRightWidget;

/// The value-style row: a title (and a hint under it), each wrapping onto a
/// second line before it is cut, a 12 gap, then the trailing part at the
/// right: the trailing views when there are any, else the trailing text
/// followed by a chevron in the text's colour, else nothing. The trailing
/// text keeps its width; where the title could not show whole beside it, it
/// moves under the title (ValueRowLayout). Inset 12 above and below with a
/// hint, else 16.
class ListTileWithLongTrailing final : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListTileWithLongTrailing)

public:
    struct Options
    {
        QString title{};
        std::optional<QString> hint{};
        QList<QWidget*> trailingWidgets{};
        std::optional<QString> trailingText{};
        std::optional<TextStyle> trailingTextStyle{};
        bool withDivider = false;
        CornerRadii shape{};
        std::function<void()> onTap{};
    };

    /// The tile takes the trailing views.
    explicit ListTileWithLongTrailing(Options options, QWidget* parent = nullptr);

    ElidedLabel* titleLabel() const { return m_title; }
    /// Null without a hint.
    ElidedLabel* hintLabel() const { return m_hint; }
    /// Null unless the trailing text is shown.
    ElidedLabel* trailingLabel() const { return m_trailingText; }
    ArrowIndicatorRightWidget* arrow() const { return m_arrow; }

private:
    ElidedLabel* m_title = nullptr;
    ElidedLabel* m_hint = nullptr;
    ElidedLabel* m_trailingText = nullptr;
    ArrowIndicatorRightWidget* m_arrow = nullptr;
};

} // namespace zv
