/*
 * Provides the fonts, text colours and caption style of the interface. The colour getters choose
 * between a dark and a light value, and the bold-text flag, shared by the whole process, feeds
 * into the weight of caption spans.
 */
#include "ui/theme/font_configs.h"

#include "ui/theme/theme_data.h"
#include "ui/theme/theme_helper.h"

namespace zv {

namespace {
bool g_boldText = false;
}

QStringList FontConfigs::fontFamilies()
{
    // The application's own font is not shipped with this build; Qt takes
    // the first family that is installed.
    return {QStringLiteral("MiSans"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK"),
            QStringLiteral("Noto Sans")};
}

QFont FontConfigs::font(int pointSize)
{
    QFont f;
    f.setFamilies(fontFamilies());
    f.setPointSize(pointSize);
    return f;
}

QColor FontConfigs::getTextColorMain(bool isDark)
{
    // The values are 0xAARRGGBB; fromRgba() keeps the alpha byte, here fully opaque.
    return QColor::fromRgba(isDark ? 0xFFE0E0E0 : 0xFF101214);
}

QColor FontConfigs::getTextColorSubtitle(bool isDark)
{
    return QColor::fromRgba(isDark ? 0xFF9E9E9E : 0xFF494F57);
}

QColor FontConfigs::getTextColorCaption(bool isDark)
{
    return QColor::fromRgba(isDark ? 0xFF616161 : 0xFF879099);
}

QColor FontConfigs::getDividerColor(bool isDark)
{
    return QColor::fromRgba(isDark ? 0xFF222222 : 0xFFEDF2F5);
}

QColor FontConfigs::getImageOverlay(const QWidget* context)
{
    // Asks for the theme through the context instead of taking a flag as the getters above do.
    return QColor::fromRgba(isDarkTheme(context) ? 0xFF777777 : 0xFFCCCCCC);
}

std::optional<int> FontConfigs::getFontWeightForSpan(const QWidget*)
{
    if (g_boldText)
        return 700;
    // No value means that bold text is off and the caller picks the weight.
    return std::nullopt;
}

TextStyle FontConfigs::getTextStyleCaptionForSpan(const QWidget* context)
{
    TextStyle style = ThemeHelper::currentTheme().bodySmall;
    // Works on a copy of the theme's style and replaces its weight in either case: 700 with bold
    // text on, otherwise normal.
    style.weight = getFontWeightForSpan(context).value_or(QFont::Normal);
    return style;
}

bool FontConfigs::platformBoldText()
{
    return g_boldText;
}

void FontConfigs::setPlatformBoldText(bool on)
{
    // Announces nothing, so styles fetched earlier keep their weight until they are fetched again.
    g_boldText = on;
}

} // namespace zv
