#include "ui/theme/theme_helper.h"

#include "core/kv.h"
#include "core/kv_type_error.h"
#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QDebug>
#include <optional>

namespace zv {

namespace {

bool defaultPlatformIsDark()
{
    // Taken once, before applyTheme replaces the application palette.
    static const bool dark = [] {
        if (!qApp)
            return false;
        return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    }();
    return dark;
}

ThemeData& current()
{
    static ThemeData theme = AppTheme::build(false);
    return theme;
}

} // namespace

std::function<bool()> ThemeHelper::platformIsDark = defaultPlatformIsDark;

void ThemeHelper::resetPlatformIsDark()
{
    platformIsDark = defaultPlatformIsDark;
}

QString ThemeHelper::getThemeId()
{
    try {
        return KV::getSysString(QStringLiteral("theme_id"));
    } catch (const KvTypeError& e) {
        qWarning() << "ThemeHelper: theme_id has the wrong kind:" << e.what();
        return QString();
    }
}

void ThemeHelper::setTheme(const QString& id)
{
    // No id means following the platform: nothing is kept for it.
    if (id.isEmpty())
        KV::removeSys(QStringLiteral("theme_id"));
    else
        KV::saveSysString(QStringLiteral("theme_id"), id);
}

QPair<ThemeData, ThemeData> ThemeHelper::getTheme(const QString& id)
{
    if (id == QLatin1String("dblack"))
        return {AppTheme::build(true), AppTheme::build(true)};
    if (id == QLatin1String("white"))
        return {AppTheme::build(false), AppTheme::build(false)};
    const bool dark = platformIsDark && platformIsDark();
    return {AppTheme::build(dark), AppTheme::build(true)};
}

bool ThemeHelper::isDarkId(const QString& id)
{
    // The framework picks the second theme only on a dark platform, where
    // the first is dark as well for every id but "white".
    return getTheme(id).first.isDark();
}

void ThemeHelper::applyTheme(const ThemeData& theme)
{
    defaultPlatformIsDark(); // remember the platform's look before it is replaced
    current() = theme;
    if (!qApp)
        return;
    QApplication::setPalette(theme.palette);
    QApplication::setFont(theme.font);
    qApp->setStyleSheet(theme.styleSheet);
}

const ThemeData& ThemeHelper::currentTheme()
{
    return current();
}

bool isDarkTheme(const QWidget*)
{
    return ThemeHelper::currentTheme().isDark();
}

} // namespace zv
