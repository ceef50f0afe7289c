/*
 * Supplies the tooltip and the theme's face colour to the shared refresh button.
 */
#include "ui/kit/zv_refresh_app_bar_button.h"

#include "i18n/s.h"
#include "ui/theme/theme_helper.h"

namespace zv {

ZVRefreshAppBarButton::ZVRefreshAppBarButton(std::function<void()> onRefresh, QWidget* parent)
    : ZVRefreshButtonBase(std::move(onRefresh), parent)
{
    setObjectName(QStringLiteral("ZVRefreshAppBarButton"));
    setToolTip(S::common_refresh());
    // The base constructor cannot do this, as faceColor() is pure virtual there.
    buildContent(faceColor());
}

QColor ZVRefreshAppBarButton::faceColor() const
{
    return ThemeHelper::currentTheme().scheme.onPrimary;
}

} // namespace zv
