/*
 * Supplies the error colour to the shared coloured button; `color` reads the current theme on each
 * call and stores nothing.
 */
#include "ui/kit/zv_alert_button.h"

#include "ui/theme/theme_helper.h"

namespace zv {

ZVAlertButton::ZVAlertButton(const QString& text, std::function<void()> onPressed, QWidget* parent)
    : ZVAlertButton(text, std::move(onPressed), false, parent)
{
}

// Both forms end up here. `parent` has no default, so a call with three arguments picks the public
// constructor instead.
ZVAlertButton::ZVAlertButton(const QString& text, std::function<void()> onPressed, bool small,
                             QWidget* parent)
    : AbsZVColoredButton(text, std::move(onPressed), small, parent)
{
    setObjectName(QStringLiteral("ZVAlertButton"));
}

ZVAlertButton* ZVAlertButton::small(const QString& text, std::function<void()> onPressed, QWidget* parent)
{
    return new ZVAlertButton(text, std::move(onPressed), true, parent);
}

QColor ZVAlertButton::color() const
{
    return ThemeHelper::currentTheme().scheme.error;
}

} // namespace zv
