#pragma once

class QWidget;

namespace zv {

struct TextStyle;

/// Gives a widget (usually a label) the font size, weight and text colour of
/// a theme text style, on top of the application's font families.
void applyTextStyle(QWidget* widget, const TextStyle& style);

} // namespace zv
