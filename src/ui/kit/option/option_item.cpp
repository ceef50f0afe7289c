/*
 * Sets up a TapSurface with a title, an optional subtitle and a trailing view, laid out once at
 * construction. The options choose between a horizontal box and a ValueRowLayout, while tap
 * handling and painting stay with the base class.
 */
#include "ui/kit/option/option_item.h"

#include "ui/kit/kit_styles.h"
#include "ui/kit/option/value_row_layout.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zv {

OptionItem::OptionItem(const QString& title, QWidget* trailing, QWidget* parent)
    : OptionItem(title, trailing, Options(), parent)
{
}

OptionItem::OptionItem(const QString& title, QWidget* trailing, Options options, QWidget* parent)
    : TapSurface(parent), m_trailing(trailing)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    // A decoration replaces the colour and corners and leaves the bottom line at 0; without one
    // the fill stays unset, so the base paints the theme's card colour.
    if (options.decoration) {
        setFill(options.decoration->color);
        setCorners(options.decoration->corners);
    } else {
        setBottomLine(buildDivider().width);
    }
    setOnTap(std::move(options.onTap));

    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    applyTextStyle(m_title, theme.bodyMedium);
    if (!options.subTitle.isEmpty()) {
        m_subTitle = new QLabel(options.subTitle, this);
        m_subTitle->setTextFormat(Qt::PlainText);
        m_subTitle->setWordWrap(true);
        applyTextStyle(m_subTitle, theme.bodySmall);
    }
    if (options.wholeValue) {
        auto* row = new ValueRowLayout(this);
        row->setContentsMargins(16, 12, 16, 12);
        row->setGap(8);
        row->addLabel(m_title);
        if (m_subTitle)
            row->addLabel(m_subTitle);
        if (m_trailing)
            row->setValue(m_trailing);
        // A widget holds one layout, so this branch must return before the box layout below is
        // created.
        return;
    }

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(8);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(m_title);
    if (m_subTitle)
        column->addWidget(m_subTitle);
    // The labels take the stretch, so spare width goes to them and not to the trailing view.
    row->addLayout(column, 1);
    if (m_trailing)
        row->addWidget(m_trailing, 0, Qt::AlignVCenter);
}

} // namespace zv
