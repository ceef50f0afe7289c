/*
 * Makes option rows and stacks them into a rounded card. row() packs the trailing view and the
 * arrow into one box and hands it to an OptionItem, while group() sets the fill, corners and
 * bottom line. Those depend on a row's place in the list, so a row gets them only once it is
 * grouped.
 */
#include "ui/profile/profile_rows.h"

#include "ui/kit/corner_radii.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/option_item.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zv::ProfileRows {

namespace {

constexpr double kGroupRadius = 12;

} // namespace

OptionItem* row(const QString& title, QWidget* trailing, std::function<void()> onTap, bool arrow,
                const QString& subTitle, QWidget* leading)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    if (trailing)
        layout->addWidget(trailing, 0, Qt::AlignVCenter);
    if (arrow)
        layout->addWidget(buildArrowIndicator(), 0, Qt::AlignVCenter);
    OptionItem::Options options;
    options.onTap = std::move(onTap);
    options.subTitle = subTitle;
    auto* item = new OptionItem(title, box, options);
    if (leading) {
        // Index 0 puts `leading` ahead of everything the item has already laid out.
        if (auto* line = qobject_cast<QHBoxLayout*>(item->layout())) {
            leading->setParent(item);
            line->insertWidget(0, leading, 0, Qt::AlignVCenter);
        }
    }
    return item;
}

QLabel* smallText(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    applyTextStyle(label, ThemeHelper::currentTheme().bodySmall);
    return label;
}

// An empty list gives an empty box. The rows become children of the box when they are added to its
// column.
QWidget* group(const QList<OptionItem*>& rows, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QColor card = ThemeHelper::currentTheme().cardColor;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        CornerRadii corners;
        // Two separate tests rather than an else, so that a single row passes both. Of three rows,
        // index 0 gets the top corners, index 1 none and index 2 the bottom ones.
        if (i == 0)
            corners.topLeft = corners.topRight = kGroupRadius;
        if (i == rows.size() - 1)
            corners.bottomLeft = corners.bottomRight = kGroupRadius;
        rows[i]->setFill(card);
        rows[i]->setCorners(corners);
        // The last row has no neighbour below to be divided from.
        if (i == rows.size() - 1)
            rows[i]->setBottomLine(0);
        column->addWidget(rows[i]);
    }
    return box;
}

} // namespace zv::ProfileRows
