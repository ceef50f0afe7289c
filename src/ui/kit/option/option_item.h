#pragma once

#include "ui/kit/card_decoration.h"
#include "ui/kit/option/tap_surface.h"

#include <functional>
#include <optional>

class QLabel;

namespace zv {

/// A form row: the title (with a subtitle under it when not empty) filling
/// the row, an 8 gap, then the trailing view; inset 16 at the sides and 12
/// above and below. By default it sits on the card colour with a 0.5 line
/// at its bottom. The whole row is one tap area.
class OptionItem final : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionItem)

public:
    struct Options
    {
        QString subTitle{};
        std::function<void()> onTap{};
        /// Replaces the default background (and its bottom line).
        std::optional<CardDecoration> decoration{};
        /// The trailing view is a value that must show whole: it keeps its
        /// width, and moves under the title when the title would be cut
        /// beside it (ValueRowLayout). Such a row takes no further views.
        bool wholeValue = false;
    };

    /// The row takes `trailing`.
    OptionItem(const QString& title, QWidget* trailing, QWidget* parent = nullptr);
    OptionItem(const QString& title, QWidget* trailing, Options options, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    /// Null when there is no subtitle.
    QLabel* subTitleLabel() const { return m_subTitle; }
    QWidget* trailing() const { return m_trailing; }

private:
    QLabel* m_title = nullptr;
    QLabel* m_subTitle = nullptr;
    QWidget* m_trailing = nullptr;
};

} // namespace zv
