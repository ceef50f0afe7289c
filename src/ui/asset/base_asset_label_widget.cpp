/*
 * Gives a short label one colour for both its text and its fill, the fill being that colour made
 * mostly transparent. look() builds the result anew on each call from currentColor() and the
 * widget's theme, so a subclass that overrides currentColor() follows a theme change without
 * storing anything.
 */
#include "ui/asset/base_asset_label_widget.h"

#include "ui/theme/theme_helper.h"

namespace zv {

namespace {

QMargins marginOr(std::optional<QMargins> margin)
{
    return margin.value_or(
        QMargins(BaseAssetLabelWidget::kDefaultSideMargin, 0, BaseAssetLabelWidget::kDefaultSideMargin, 0));
}

} // namespace

BaseAssetLabelWidget::BaseAssetLabelWidget(const QString& text, const QColor& color,
                                           std::optional<QMargins> margin, QWidget* parent)
    : BoxedText(text, parent), m_color(color), m_margin(marginOr(margin))
{
}

// m_color stays an invalid QColor here, so a subclass that uses this constructor has to override
// currentColor().
BaseAssetLabelWidget::BaseAssetLabelWidget(const QString& text, std::optional<QMargins> margin, QWidget* parent)
    : BoxedText(text, parent), m_margin(marginOr(margin))
{
}

BoxedText::Look BaseAssetLabelWidget::buildContent(const QColor& color, bool dark, const QMargins& margin)
{
    Look l;
    l.textColor = color;
    l.background = color;
    l.background.setAlphaF(dark ? 0.35f : 0.12f);
    l.radius = 2;
    l.padding = QMargins(3, 1, 3, 1);
    l.margin = margin;
    l.fontSize = 10;
    return l;
}

BoxedText::Look BaseAssetLabelWidget::look() const
{
    return buildContent(currentColor(), isDarkTheme(this), m_margin);
}

} // namespace zv
