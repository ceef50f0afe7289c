#pragma once

#include "ui/kit/corner_radii.h"
#include "ui/kit/option/tap_surface.h"

#include <functional>
#include <optional>

class QLabel;

namespace zv {

/// The settings-style row: an optional icon and a 12 gap, the title block
/// (title or title view, with a subtitle under it) filling the row, then the
/// trailing control. It is inset 8 above and below when the trailing control
/// is a switch or there is a subtitle, else 16; the sides are inset by the
/// theme's list-row padding. Consecutive tiles form one card through their
/// corners. Fill changes blend over 200 ms.
class ZVListTile final : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVListTile)

public:
    struct Options
    {
        QWidget* icon = nullptr;
        QString title{};
        /// Replaces `title`.
        QWidget* titleWidget = nullptr;
        QString subtitle{};
        /// Required: the switch, arrow or value at the end.
        QWidget* trailing = nullptr;
        CornerRadii shape{};
        /// None: the theme's card colour.
        std::optional<QColor> color{};
        std::function<void()> onTap{};
    };

    /// The tile takes the widgets of `options`.
    explicit ZVListTile(Options options, QWidget* parent = nullptr);

    /// The vertical inset for a trailing control and a subtitle.
    static int verticalInset(const QWidget* trailing, bool hasSubtitle);

    QWidget* trailing() const { return m_trailing; }
    /// Null when there is no subtitle.
    QLabel* subtitleLabel() const { return m_subtitle; }

private:
    QWidget* m_trailing = nullptr;
    QLabel* m_subtitle = nullptr;
};

} // namespace zv
