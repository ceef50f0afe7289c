/*
 * Binds the tinted button base to the theme's secondary colour, in a normal and a small form that
 * share one private constructor.
 */
#include "ui/kit/zv_secondary_button.h"

#include "ui/theme/theme_helper.h"

namespace zv {

ZVSecondaryButton::ZVSecondaryButton(const QString& text, std::function<void()> onPressed, QWidget* parent)
    : ZVSecondaryButton(text, std::move(onPressed), false, parent)
{
}

ZVSecondaryButton::ZVSecondaryButton(const QString& text, std::function<void()> onPressed, bool small,
                                     QWidget* parent)
    : AbsZVColoredButton(text, std::move(onPressed), small, parent)
{
    setObjectName(QStringLiteral("ZVSecondaryButton"));
}

// With a null parent the caller owns the returned button.
ZVSecondaryButton* ZVSecondaryButton::small(const QString& text, std::function<void()> onPressed,
                                            QWidget* parent)
{
    return new ZVSecondaryButton(text, std::move(onPressed), true, parent);
}

// Reads the current theme on each call, so no old colour is kept.
QColor ZVSecondaryButton::color() const
{
    return ThemeHelper::currentTheme().scheme.secondary;
}

} // namespace zv
