/*
 * Turns the current theme into the kit's text styles, corners, borders, card fills, dividers and
 * scroll bars. The build functions that return styles read the theme once, so their results keep
 * the old colours after a change of theme. Text set by applyThemedTextStyle and bars set by
 * applyThinScrollBar are renewed instead, each through a ThemeChangeWatcher that runs the styling
 * again.
 */
#include "ui/kit/kit_styles.h"

#include "ui/kit/divided_widget.h"
#include "ui/kit/linear_percent_view.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/colors.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>

namespace zv {

namespace {
const ThemeData& theme()
{
    return ThemeHelper::currentTheme();
}

/// The style a widget's text takes from each theme: one per widget, so a
/// second style given to it replaces the first instead of racing it.
class ThemedTextStyle final : public QObject
{
public:
    // The object name under which applyThemedTextStyle finds the style already attached to a
    // widget.
    static constexpr const char* kName = "zvThemedTextStyle";

    // Being a child of the widget, the object is deleted along with it.
    explicit ThemedTextStyle(QWidget* widget) : QObject(widget)
    {
        setObjectName(QLatin1String(kName));
        // The callback reads m_style when the theme changes, not now, so a later style needs only
        // to be stored there and no second watcher.
        new ThemeChangeWatcher(widget, [this, widget] { applyTextStyle(widget, m_style(theme())); });
    }

    // Empty after construction, and calling an empty function throws, so applyThemedTextStyle
    // fills it at once and turns away empty styles.
    std::function<TextStyle(const ThemeData&)> m_style;
};
} // namespace

// Works on copies of the widget's font and palette, so the family and the other colours stay. A
// style without a valid colour, such as that of buildMoneyBoldText, changes size and weight only
// and leaves an earlier colour standing.
void applyTextStyle(QWidget* widget, const TextStyle& style)
{
    if (!widget)
        return;
    QFont f = widget->font();
    f.setPointSize(style.size);
    f.setWeight(QFont::Weight(style.weight));
    widget->setFont(f);
    if (style.color.isValid()) {
        QPalette p = widget->palette();
        // Different widgets draw their text from different roles: labels from WindowText, input
        // fields from Text, buttons from ButtonText.
        p.setColor(QPalette::WindowText, style.color);
        p.setColor(QPalette::Text, style.color);
        p.setColor(QPalette::ButtonText, style.color);
        widget->setPalette(p);
    }
}

void applyThemedTextStyle(QWidget* widget, std::function<TextStyle(const ThemeData&)> style)
{
    if (!widget || !style)
        return;
    // ThemedTextStyle has no Q_OBJECT, so findChild cannot search for its type; it is found by
    // name and then checked by the cast. Only direct children count, or a nested widget's style
    // could be taken for this widget's own.
    auto* themed = dynamic_cast<ThemedTextStyle*>(
        widget->findChild<QObject*>(QLatin1String(ThemedTextStyle::kName), Qt::FindDirectChildrenOnly));
    if (!themed)
        themed = new ThemedTextStyle(widget);
    themed->m_style = std::move(style);
    applyTextStyle(widget, themed->m_style(theme()));
}

DividerStyle buildDivider(double width)
{
    return {theme().dividerColor, width};
}

TextStyle buildMoneyBoldText(std::optional<int> textSize)
{
    return TextStyle{QColor(), textSize.value_or(16), QFont::Bold};
}

// A given colour or size also drops the theme's weight: with `fontS` 10 alone the result has the
// theme's colour, size 10 and normal weight. With neither, bodySmall comes back whole.
TextStyle buildHintTextStyle(std::optional<QColor> color, std::optional<int> fontS)
{
    TextStyle style = theme().bodySmall;
    if (color || fontS) {
        // A new style of colour and size only.
        style = TextStyle{color.value_or(style.color), fontS.value_or(style.size), QFont::Normal};
    }
    return style;
}

CornerRadii buildOptionBg(double corner)
{
    return CornerRadii::all(corner);
}

CornerRadii buildOptionBgTop()
{
    return CornerRadii::top(8);
}

CornerRadii buildOptionBgBottom()
{
    return CornerRadii::bottom(8);
}

CornerRadii buildOptionBgLeft()
{
    return CornerRadii::left(8);
}

CornerRadii buildOptionBgRight()
{
    return CornerRadii::right(8);
}

// Flags do not add up: with both onlyTop and onlyBottom set, the lower corners stay square.
CornerRadii buildRoundCorner(const RoundCornerOptions& o)
{
    if (o.onlyTop)
        return CornerRadii::top(o.size);
    if (o.onlyBottom)
        return CornerRadii::bottom(o.size);
    if (o.onlyLeft)
        return CornerRadii::left(o.size);
    if (o.onlyRight)
        return CornerRadii::right(o.size);
    return CornerRadii::all(o.size);
}

CardDecoration buildCardBg(const CardBgOptions& o)
{
    CardDecoration d;
    d.corners = buildRoundCorner({.onlyBottom = o.onlyBottom, .onlyTop = o.onlyTop, .size = o.cornerSize});
    // With a gradient, d.color keeps its default even when bgColor was given.
    if (o.gradient)
        d.gradient = o.gradient;
    else
        d.color = o.bgColor.value_or(theme().scheme.surface);
    return d;
}

CardDecoration buildCardBgRoundTop()
{
    return buildCardBg({.onlyTop = true});
}

CardDecoration buildCardBgRoundBottom()
{
    return buildCardBg({.cornerSize = 8, .onlyBottom = true});
}

namespace {
// Error is tested before focus, so a field with an error keeps the error colour while the user
// types in it.
QColor inputBorderColor(bool isError, bool isFocus)
{
    const ThemeData& t = theme();
    if (isError)
        return t.scheme.error;
    if (isFocus)
        return withOpacity(t.scheme.secondary, 0.6);
    return t.isDark() ? t.hintColor : t.dividerColor;
}
} // namespace

InputBorder buildAccountInputBorder(bool isError, bool isFocus)
{
    return InputBorder{InputBorder::Kind::Outline, inputBorderColor(isError, isFocus), 8, 1};
}

InputBorder buildPlainInputBorder(bool isError, bool isFocus)
{
    return InputBorder{InputBorder::Kind::Underline, inputBorderColor(isError, isFocus), 0, 1};
}

InputDecoration buildAccountInputDecoration(const QString& label, const QString& hint)
{
    InputDecoration d;
    d.label = label;
    d.hint = hint;
    d.hintFontSize = 12;
    // All the states are filled in now with the colours of the current theme, so the decoration
    // has to be built again after a change of theme. The error state and the focused error state
    // look the same.
    d.enabled = buildAccountInputBorder();
    d.focused = buildAccountInputBorder(false, true);
    d.error = buildAccountInputBorder(true);
    d.focusedError = buildAccountInputBorder(true);
    return d;
}

void paintDivider(QPainter& painter, const QRect& rect, bool bottom, std::optional<double> width)
{
    const DividerStyle line = buildDivider(width.value_or(theme().dividerThickness));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. For a rectangle from 0
    // with height 40 and a line of 0.5, y is 39 + 1 - 0.5 = 39.5, so the line ends exactly on the
    // edge at 40.
    const double y = bottom ? rect.bottom() + 1 - line.width : rect.top();
    painter.fillRect(QRectF(rect.left(), y, rect.width(), line.width), line.color);
    painter.restore();
}

QLabel* buildSheetTitle(const QString& title, QWidget* parent)
{
    auto* label = new PlainLabel(title, parent);
    label->setObjectName(QStringLiteral("sheetTitle"));
    // Padding through the style sheet: the application's style sheet resets
    // a label's contents margins when it polishes it.
    label->setStyleSheet(QStringLiteral("QLabel { padding: 16px; }"));
    label->setWordWrap(false);
    const ThemeData& t = theme();
    // The colour is that of the theme at this call; the label does not follow a later change by
    // itself.
    applyTextStyle(label, TextStyle{t.appBarForeground, t.titleLarge.size, QFont::Bold});
    return label;
}

// Callers must go on with the returned widget, which may be the child or a new DividedWidget made
// from it. A null child gives null.
QWidget* divideWidget(QWidget* child, bool bottomOrTop, bool enable, std::optional<double> width)
{
    if (!enable || !child)
        return child;
    return new DividedWidget(child, bottomOrTop ? DividedWidget::Edge::Bottom : DividedWidget::Edge::Top,
                             width.value_or(theme().dividerThickness));
}

QWidget* buildLinearPercentView(double fraction, const QColor& color, QWidget* parent)
{
    return new LinearPercentView(fraction, color, parent);
}

// The bar must not be null. Any style sheet it had before is replaced.
void applyThinScrollBar(QScrollBar* bar)
{
    const bool vertical = bar->orientation() == Qt::Vertical;
    const QString kind = vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal");
    const QString across = vertical ? QStringLiteral("width") : QStringLiteral("height");
    const QString along = vertical ? QStringLiteral("height") : QStringLiteral("width");
    const QColor handle = ThemeHelper::currentTheme().hintColor;
    // The first arg call fills %1 to %3 together, and each later one fills the lowest number left,
    // so red, green and blue must follow in that order. A vertical bar gets width 4px and
    // min-height 24px, a horizontal one height 4px and min-width 24px.
    bar->setStyleSheet(
        QStringLiteral("QScrollBar:%1 { %2: 4px; background: transparent; margin: 0; }"
                       "QScrollBar::handle:%1 { background: rgba(%4,%5,%6,110); border-radius: 2px;"
                       " min-%3: 24px; }"
                       "QScrollBar::add-line:%1, QScrollBar::sub-line:%1 { %3: 0; }"
                       "QScrollBar::add-page:%1, QScrollBar::sub-page:%1 { background: none; }")
            .arg(kind, across, along)
            .arg(handle.red())
            .arg(handle.green())
            .arg(handle.blue()));
    // The handle's colour is the theme's of the moment: it is given again on
    // a change of theme (one watcher however often the bar is styled).
    const char* watched = "zvThinScrollBarWatched";
    // The watcher's callback comes back through this function. Without the mark every change of
    // theme would add a watcher for each one already there: 1, 2, 4 and so on.
    if (bar->property(watched).toBool())
        return;
    bar->setProperty(watched, true);
    new ThemeChangeWatcher(bar, [bar] { applyThinScrollBar(bar); });
}

} // namespace zv
