#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

namespace zv {

/// The colour roles of one scheme.
struct ColorScheme
{
    bool isDark = false;
    QColor primary;
    QColor onPrimary;
    QColor secondary;
    QColor onSecondary;
    QColor error;
    QColor onError;
    QColor background;
    QColor onBackground;
    QColor surface;
    QColor onSurface;
};

/// A text style: colour, point size and weight (QFont::Normal when the
/// style has none of its own).
struct TextStyle
{
    QColor color;
    int size = 15;
    int weight = QFont::Normal;
};

/// Everything a screen reads from the theme in use: the scheme, the derived
/// colours and text styles, and the palette, font and style sheet that
/// apply them to Qt's widgets.
struct ThemeData
{
    /// -1 dark, 0 light.
    int id = 0;
    ColorScheme scheme;

    QColor scaffoldBackground;
    QColor canvasColor;
    QColor cardColor;
    QColor dialogBackground;
    QColor dividerColor;
    double dividerThickness = 0.5;
    QColor disabledColor;
    QColor unselectedColor;
    QColor hintColor;
    QColor cursorColor;
    QColor selectionColor;
    QColor primarySwatch500;

    TextStyle titleLarge;
    TextStyle titleMedium;
    TextStyle titleSmall;
    TextStyle bodyLarge;
    TextStyle bodyMedium;
    TextStyle bodySmall;

    /// Raised buttons: background and text.
    QColor raisedButtonBackground;
    QColor raisedButtonText;
    QColor textButtonText;
    QColor outlinedButtonText;
    QColor outlinedButtonBorder;
    QColor inputBorder;
    QColor inputErrorBorder;
    int inputPadding = 12;
    int listRowPaddingH = 16;
    QColor appBarBackground;
    QColor appBarForeground;
    QColor bottomSheetBackground;

    QFont font;
    QPalette palette;
    QString styleSheet;

    bool isDark() const { return scheme.isDark; }
};

} // namespace zv
