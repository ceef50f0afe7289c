#pragma once

#include "ui/kit/abs_zv_colored_button.h"

namespace zv {

/// A tinted button in the theme's error colour.
class ZVAlertButton final : public AbsZVColoredButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVAlertButton)

public:
    /// The normal form.
    ZVAlertButton(const QString& text, std::function<void()> onPressed, QWidget* parent = nullptr);
    /// The small form.
    static ZVAlertButton* small(const QString& text, std::function<void()> onPressed,
                                QWidget* parent = nullptr);

    QColor color() const override;

private:
    ZVAlertButton(const QString& text, std::function<void()> onPressed, bool small, QWidget* parent);
};

} // namespace zv
