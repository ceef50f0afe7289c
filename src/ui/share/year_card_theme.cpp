/*
 * Builds the card's colour themes from a few base colours and picks one by index. A theme is given
 * a main colour and optional overrides; background and hint are derived when it is made, while
 * item and footer fills fall back when they are asked for.
 */
#include "ui/share/year_card_theme.h"

namespace zv {

namespace {

QColor argb(QRgb value)
{
    // Keeps the alpha byte, which the plain QColor constructor from a QRgb ignores.
    return QColor::fromRgba(value);
}

QColor withAlphaOf(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

} // namespace

YearCardTheme YearCardTheme::newTheme(const QString& name, const QColor& color,
                                      const std::optional<QColor>& bgColor,
                                      const std::optional<QColor>& dataItemBgColor,
                                      const std::optional<QColor>& footerBgColor,
                                      const std::optional<QColor>& textColor)
{
    YearCardTheme theme;
    theme.name = name;
    theme.color = color;
    // Alpha 48 of 255 is about 19 %, a light tint of the main colour.
    theme.bgColor = bgColor.value_or(withAlphaOf(color, 48));
    theme.textColor = textColor;
    theme.hintColor = withAlphaOf(textColor.value_or(color), 150);
    theme.footerBgColor = footerBgColor;
    theme.dataItemBgColor = dataItemBgColor;
    return theme;
}

QList<YearCardTheme> YearCardTheme::getThemes()
{
    QColor itemShade = argb(0xFF222222);
    itemShade.setAlphaF(0.25);
    // The position here is the theme's index, and the length must equal kCount. The last theme's
    // main colour is white, so it brings its own dark footer instead of falling back to white.
    return {
        newTheme(QStringLiteral("darkblue"), argb(0xFF2B71C2)),
        newTheme(QStringLiteral("green"), argb(0xFF68B984), std::nullopt, std::nullopt, std::nullopt,
                 argb(0xFF555555)),
        newTheme(QStringLiteral("ping"), argb(0xFFFF8E9E), std::nullopt, std::nullopt, std::nullopt,
                 argb(0xFF555555)),
        newTheme(QStringLiteral("wine"), argb(0xFF400008), argb(0xFFFFDAD2)),
        newTheme(QStringLiteral("red"), argb(0xFFFFFFFF), argb(0xFFC20C0C), itemShade, argb(0xFF333333)),
    };
}

YearCardTheme YearCardTheme::getTheme(int index)
{
    // The remainder of a negative number is negative in C++, so the count is added and reduced
    // again: -1 gives 4, and 7 gives 2.
    const int i = ((index % kCount) + kCount) % kCount;
    return getThemes().at(i);
}

QColor YearCardTheme::itemFill() const
{
    if (dataItemBgColor)
        return *dataItemBgColor;
    // Half-transparent white lets the card's background show through the boxes.
    QColor white(Qt::white);
    white.setAlphaF(0.5);
    return white;
}

} // namespace zv
