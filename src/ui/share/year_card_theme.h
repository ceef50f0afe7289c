#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace zv {

/// One colour theme of the yearly share card. The name is reported with the
/// save and share events.
class YearCardTheme final
{
public:
    static constexpr int kCount = 5;

    QString name;
    /// Year title, star, registration line; item values without `textColor`.
    QColor color;
    QColor bgColor;
    std::optional<QColor> textColor;
    QColor hintColor;
    std::optional<QColor> footerBgColor;
    std::optional<QColor> dataItemBgColor;

    /// The theme at `index` modulo the number of themes, taken non-negative.
    static YearCardTheme getTheme(int index);
    /// The five themes in order: darkblue, green, ping, wine, red.
    static QList<YearCardTheme> getThemes();

    /// A theme: the background defaults to `color` at alpha 48, the hint is
    /// the text colour (else `color`) at alpha 150.
    static YearCardTheme newTheme(const QString& name, const QColor& color,
                                  const std::optional<QColor>& bgColor = std::nullopt,
                                  const std::optional<QColor>& dataItemBgColor = std::nullopt,
                                  const std::optional<QColor>& footerBgColor = std::nullopt,
                                  const std::optional<QColor>& textColor = std::nullopt);

    /// The colour of item values.
    QColor valueColor() const { return textColor.value_or(color); }
    /// The fill of item boxes.
    QColor itemFill() const;
    /// The fill of the footer.
    QColor footerFill() const { return footerBgColor.value_or(color); }
};

} // namespace zv
