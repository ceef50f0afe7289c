/*
 * Turns a theme id into a complete ThemeData. The id picks a light or dark colour scheme, one
 * shared recipe derives the colours and text styles from it, and the palette and style sheet are
 * then made from those derived fields, so they come last.
 */
#include "ui/theme/theme_builder.h"

#include "ui/theme/colors.h"
#include "ui/theme/font_configs.h"

namespace zv {

namespace {

// Reads 0xAARRGGBB with its alpha. QColor's own constructor from a QRgb ignores the alpha byte, so
// 0x1F000000 passed that way would come out as opaque black.
QColor argb(quint32 v)
{
    return QColor::fromRgba(v);
}

// Alpha 0xDD is 221, and 221 / 255 is about 0.87; 0x1F below is 31, about 0.12. Both are set at
// program start, so a theme built from another file's static initialiser could find them still
// invalid.
const QColor kBlack87 = argb(0xDD000000);
const QColor kBlack12 = argb(0x1F000000);

} // namespace

// Primary is white here because it fills the app bar, so the blue accent sits in secondary. Code
// that wants the accent in both themes has to read secondary.
ColorScheme ThemeBuilder::lightScheme()
{
    ColorScheme s;
    s.isDark = false;
    s.primary = argb(0xFFFFFFFF);
    s.onPrimary = kBlack87;
    s.secondary = argb(0xFF3792FA);
    s.onSecondary = argb(0xFFFFFFFF);
    s.error = argb(0xFFFF5252);
    s.onError = argb(0xFFFFFFFF);
    s.background = argb(0xFFF5F5F5);
    s.onBackground = kBlack87;
    s.surface = argb(0xFFFFFFFF);
    s.onSurface = kBlack87;
    return s;
}

ColorScheme ThemeBuilder::darkScheme()
{
    ColorScheme s;
    s.isDark = true;
    s.primary = argb(0xFF3792FA);
    s.onPrimary = argb(0xFFFFFFFF);
    s.secondary = argb(0xFF3792FA);
    s.onSecondary = argb(0xFFFFFFFF);
    s.error = argb(0xFFFF5252);
    s.onError = argb(0xFF000000);
    s.background = argb(0xFF000000);
    s.onBackground = argb(0xFFFFFFFF);
    s.surface = argb(0xFF121212);
    s.onSurface = argb(0xFFFFFFFF);
    return s;
}

ThemeData ThemeBuilder::getThemeData(int id)
{
    if (id == kDarkId)
        return buildThemeData(darkScheme(), id);
    // The fixed id goes into the result, not the one passed in: an id of 7 gives a theme whose id
    // is 0. buildThemeData picks button colours by comparing the id with kLightId, so passing 7 on
    // would pair the light scheme with the dark theme's button choices.
    return buildThemeData(lightScheme(), kLightId);
}

ThemeData ThemeBuilder::buildThemeData(const ColorScheme& scheme, int id)
{
    const bool dark = scheme.isDark;
    const QColor main = FontConfigs::getTextColorMain(dark);
    const QColor subtitle = FontConfigs::getTextColorSubtitle(dark);
    const QColor caption = FontConfigs::getTextColorCaption(dark);

    ThemeData t;
    t.id = id;
    t.scheme = scheme;
    t.scaffoldBackground = scheme.background;
    t.canvasColor = scheme.background;
    t.cardColor = scheme.surface;
    t.dialogBackground = dark ? argb(0xFF212121) : scheme.surface;
    t.dividerColor = FontConfigs::getDividerColor(dark);
    t.dividerThickness = 0.5;
    t.disabledColor = withOpacity(caption, 0.6);
    t.unselectedColor = withOpacity(caption, 0.6);
    t.hintColor = caption;
    t.cursorColor = scheme.secondary;
    t.selectionColor = withOpacity(scheme.secondary, 0.5);
    t.primarySwatch500 = argb(0xFF3792FA);

    t.titleLarge = {main, 16, QFont::Normal};
    t.titleMedium = {main, 15, QFont::Normal};
    t.titleSmall = {subtitle, 15, QFont::Normal};
    t.bodyLarge = {main, 15, QFont::Normal};
    t.bodyMedium = {main, 15, QFont::Normal};
    t.bodySmall = {caption, 12, QFont::Normal};

    // Only the light theme styles its buttons; the dark one keeps the
    // colours the scheme gives every control.
    const bool light = id == kLightId;
    // The light primary is white, so a button filled with it would vanish on a white card;
    // secondary gives blue with white text. The dark scheme's primary is that same blue, so raised
    // buttons have the same colours in both themes.
    t.raisedButtonBackground = light ? scheme.secondary : scheme.primary;
    t.raisedButtonText = light ? scheme.onSecondary : scheme.onPrimary;
    t.textButtonText = light ? scheme.secondary : scheme.primary;
    t.outlinedButtonText = light ? scheme.onPrimary : scheme.primary;
    t.outlinedButtonBorder = dark ? withOpacity(scheme.primary, 0.54) : kBlack12;
    t.inputBorder = kBlack12;
    t.inputErrorBorder = argb(0xFFFF5252);
    t.inputPadding = 12;
    t.listRowPaddingH = 16;
    t.appBarBackground = scheme.primary;
    t.appBarForeground = scheme.onPrimary;
    t.bottomSheetBackground = scheme.surface;

    t.font = FontConfigs::font(15);
    // Both builders read the fields of t filled above; a field assigned after these calls would
    // not reach the palette or the style sheet.
    t.palette = buildPalette(t);
    t.styleSheet = buildStyleSheet(t);
    return t;
}

QPalette ThemeBuilder::buildPalette(const ThemeData& t)
{
    const ColorScheme& s = t.scheme;
    const QColor main = t.bodyMedium.color;
    QPalette p;
    // Active and Inactive get equal colours, so a window keeps its look when it loses focus.
    // Disabled differs only in the three roles that use the text colour chosen below.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, t.scaffoldBackground);
        p.setColor(group, QPalette::Base, s.surface);
        p.setColor(group, QPalette::AlternateBase, t.scaffoldBackground);
        p.setColor(group, QPalette::Button, s.surface);
        p.setColor(group, QPalette::ToolTipBase, t.dialogBackground);
        p.setColor(group, QPalette::ToolTipText, main);
        p.setColor(group, QPalette::Highlight, t.selectionColor);
        p.setColor(group, QPalette::HighlightedText, main);
        p.setColor(group, QPalette::Link, s.secondary);
        p.setColor(group, QPalette::LinkVisited, s.secondary);
        p.setColor(group, QPalette::PlaceholderText, t.hintColor);
        p.setColor(group, QPalette::Mid, t.dividerColor);
        p.setColor(group, QPalette::Dark, t.dividerColor);
        p.setColor(group, QPalette::Light, s.surface);
        p.setColor(group, QPalette::Shadow, Qt::transparent);
        const QColor text = group == QPalette::Disabled ? t.disabledColor : main;
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, s.error);
    }
    return p;
}

QString ThemeBuilder::buildStyleSheet(const ThemeData& t)
{
    const ColorScheme& s = t.scheme;
    QString out;
    out += QStringLiteral("QDialog { background-color: %1; }\n").arg(cssColor(t.dialogBackground));
    out +=
        QStringLiteral("QPushButton { background-color: %1; color: %2; border: none; border-radius: 4px;"
                       " padding: 6px 16px; min-height: 24px; }\n"
                       "QPushButton:disabled { color: %3; }\n")
            .arg(cssColor(t.raisedButtonBackground), cssColor(t.raisedButtonText), cssColor(t.disabledColor));
    out += QStringLiteral("QPushButton[flat=\"true\"] { background-color: transparent; color: %1; }\n")
               .arg(cssColor(t.textButtonText));
    // A button has to be given the outlined property. Qt tests such selectors when it polishes the
    // widget, so setting the property later needs a new polish; the same goes for error on
    // QLineEdit.
    out += QStringLiteral("QPushButton[outlined=\"true\"] { background-color: transparent; color: %1;"
                          " border: 1px solid %2; }\n")
               .arg(cssColor(t.outlinedButtonText), cssColor(t.outlinedButtonBorder));
    // The first two calls fill %1 and %2, the number in a call of its own because the
    // several-argument form takes only strings. The last call fills the lowest markers left, %3 to
    // %5.
    out += QStringLiteral("QLineEdit, QPlainTextEdit, QTextEdit { background-color: transparent; color: %1;"
                          " padding: %2px; border: none; border-bottom: 1px solid %3;"
                          " border-top-left-radius: 4px; border-top-right-radius: 4px;"
                          " selection-background-color: %4; }\n"
                          "QLineEdit[error=\"true\"] { border-bottom: 1px solid %5; }\n")
               .arg(cssColor(t.bodyMedium.color))
               .arg(t.inputPadding)
               .arg(cssColor(t.inputBorder), cssColor(t.selectionColor), cssColor(t.inputErrorBorder));
    out +=
        QStringLiteral("QToolBar, QWidget#ZVAppBar { background-color: %1; color: %2; font-weight: bold; }\n")
            .arg(cssColor(t.appBarBackground), cssColor(t.appBarForeground));
    // 4 and 5 are QFrame::HLine and QFrame::VLine, so only separator lines take the divider
    // colour.
    out += QStringLiteral("QFrame[frameShape=\"4\"], QFrame[frameShape=\"5\"] { color: %1; }\n")
               .arg(cssColor(t.dividerColor));
    out += QStringLiteral(
               "QCheckBox::indicator:checked, QRadioButton::indicator:checked { background-color: %1; }\n")
               .arg(cssColor(s.secondary));
    out += QStringLiteral("QToolTip { background-color: %1; color: %2; border: none; }\n")
               .arg(cssColor(t.dialogBackground), cssColor(t.bodyMedium.color));
    return out;
}

} // namespace zv
