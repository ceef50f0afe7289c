#pragma once

#include "ui/kit/card_decoration.h"
#include "ui/kit/corner_radii.h"
#include "ui/kit/input_decoration.h"
#include "ui/theme/theme_data.h"

#include <QBrush>
#include <QColor>
#include <functional>
#include <optional>

class QScrollBar;

class QLabel;
class QPainter;
class QWidget;

namespace zv {

/// The kit's shapes and text styles: option rows, cards and dialog buttons
/// have corners of 8, dialogs corners of 12, divider lines are 0.5 wide in
/// the theme's divider colour. All colours come from the theme in use.

/// A line: its colour and thickness.
struct DividerStyle
{
    QColor color{};
    double width = 0.5;
};

/// Which corners `buildRoundCorner` rounds; the first flag set in the order
/// top, bottom, left, right wins, none set rounds all four.
struct RoundCornerOptions
{
    bool onlyBottom = false;
    bool onlyLeft = false;
    bool onlyRight = false;
    bool onlyTop = false;
    double size = 8;
};

struct CardBgOptions
{
    std::optional<QColor> bgColor{};
    double cornerSize = 8;
    std::optional<QBrush> gradient{};
    bool onlyBottom = false;
    bool onlyTop = false;
};

/// Sets the style's size, weight and colour on a widget's font and palette.
void applyTextStyle(QWidget* widget, const TextStyle& style);
/// Sets the style made from the theme in use, and again from each new theme,
/// for a widget whose text takes its colour from the theme. A later call on
/// the same widget replaces the earlier style.
void applyThemedTextStyle(QWidget* widget, std::function<TextStyle(const ThemeData&)> style);

DividerStyle buildDivider(double width = 0.5);
/// Size `textSize` (16 when none), weight 700, no colour of its own.
TextStyle buildMoneyBoldText(std::optional<int> textSize = std::nullopt);
/// The theme's small body style; a given colour or size replaces its own.
TextStyle buildHintTextStyle(std::optional<QColor> color = std::nullopt,
                             std::optional<int> fontS = std::nullopt);

CornerRadii buildOptionBg(double corner = 8);
CornerRadii buildOptionBgTop();
CornerRadii buildOptionBgBottom();
CornerRadii buildOptionBgLeft();
CornerRadii buildOptionBgRight();
CornerRadii buildRoundCorner(const RoundCornerOptions& options = {});

/// Corners of `buildRoundCorner`, filled with the gradient, else the
/// colour, else the theme's surface colour.
CardDecoration buildCardBg(const CardBgOptions& options = {});
CardDecoration buildCardBgRoundTop();
CardDecoration buildCardBgRoundBottom();

/// The outlined border of the account forms (corners 8): the error colour
/// with `isError`, else the secondary colour at 60% with `isFocus`, else the
/// hint colour in a dark theme and the divider colour in a light one.
InputBorder buildAccountInputBorder(bool isError = false, bool isFocus = false);
/// The same three colours as an underline with square corners.
InputBorder buildPlainInputBorder(bool isError = false, bool isFocus = false);
InputDecoration buildAccountInputDecoration(const QString& label, const QString& hint);

/// Paints a divider line along the bottom (or top) edge of `rect`, in the
/// theme's divider colour and thickness (`width` replacing it), blended
/// where it is thinner than a pixel.
void paintDivider(QPainter& painter, const QRect& rect, bool bottom = true,
                  std::optional<double> width = std::nullopt);

/// The title of a sheet on one line in the app bar's text style, padded 16.
QLabel* buildSheetTitle(const QString& title, QWidget* parent = nullptr);
/// The child with a divider line painted over its bottom (or top) edge; the
/// child itself when `enable` is false.
QWidget* divideWidget(QWidget* child, bool bottomOrTop = true, bool enable = true,
                      std::optional<double> width = std::nullopt);
/// A progress bar 4 high with corners 2: the fraction (0..1) filled in the
/// colour over the hint colour at 15%.
QWidget* buildLinearPercentView(double fraction, const QColor& color, QWidget* parent = nullptr);
/// Makes the scroll bar 4 thin, without arrows or track, its handle in the
/// hint colour: for small scrolling parts inside cards and dialogs.
void applyThinScrollBar(QScrollBar* bar);

} // namespace zv
