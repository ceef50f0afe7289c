#pragma once

#include "ui/kit/abs_zv_colored_button.h"

namespace zv {

/// A tinted button in the theme's secondary colour.
class ZVSecondaryButton final : public AbsZVColoredButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVSecondaryButton)

public:
    /// The normal form.
    ZVSecondaryButton(const QString& text, std::function<void()> onPressed, QWidget* parent = nullptr);
    /// The small form.
    static ZVSecondaryButton* small(const QString& text, std::function<void()> onPressed,
                                    QWidget* parent = nullptr);

    QColor color() const override;

private:
    ZVSecondaryButton(const QString& text, std::function<void()> onPressed, bool small, QWidget* parent);
};

} // namespace zv
