#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <optional>

class QWidget;

namespace zv {

struct TextStyle;

/// Text colours by brightness, the font families, and the few text style
/// helpers the screens share.
class FontConfigs final
{
public:
    FontConfigs() = delete;

    /// The smallest font size.
    static constexpr int TextTiny = 8;

    /// The application's font first, then the installed CJK fonts it falls back to.
    static QStringList fontFamilies();
    /// A font of the application's families at the given point size.
    static QFont font(int pointSize = 15);

    static QColor getTextColorMain(bool isDark);
    static QColor getTextColorSubtitle(bool isDark);
    static QColor getTextColorCaption(bool isDark);
    static QColor getDividerColor(bool isDark);
    /// The image overlay colour of the theme in use.
    static QColor getImageOverlay(const QWidget* context = nullptr);

    /// Bold (700) when the platform asks for bold text, else none.
    static std::optional<int> getFontWeightForSpan(const QWidget* context = nullptr);
    /// The theme's small body style with that weight.
    static TextStyle getTextStyleCaptionForSpan(const QWidget* context = nullptr);

    /// Whether the platform asks for bold text. Desktop Qt reports no such
    /// accessibility setting, so it stays false unless set.
    static bool platformBoldText();
    static void setPlatformBoldText(bool on);
};

} // namespace zv
