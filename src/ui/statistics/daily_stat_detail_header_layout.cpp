/*
 * Assembles the top part of a statistics table: a card with a title, a hairline, a row of bold
 * column heads and a closing hairline. The card is set up with the top-corner style. Everything is
 * built once in the constructor, with theme colours read at that moment.
 */
#include "ui/statistics/daily_stat_detail_header_layout.h"

#include "i18n/s.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/statistics/common_stat_header_widget.h"
#include "ui/statistics/stat_detail_row_widget.h"
#include "ui/theme/theme_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zv {

namespace {

QFrame* statHairline(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    // A plain frame does not paint its background by default; with this set, the window colour
    // chosen below fills the 1 px height and forms the line.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, ThemeHelper::currentTheme().dividerColor);
    line->setPalette(palette);
    return line;
}

QLabel* statHeadCell(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Works on a copy of the theme style, so the bold weight stays with these cells.
    TextStyle style = ThemeHelper::currentTheme().bodyMedium;
    style.weight = QFont::Bold;
    applyTextStyle(label, style);
    return label;
}

} // namespace

DailyStatDetailHeaderLayout::DailyStatDetailHeaderLayout(const QString& title, const QString& firstColumn,
                                                         QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DailyStatDetailHeaderLayout"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 12, 0, 0);
    auto* card = new TapSurface(this);
    card->setCorners(buildOptionBgTop());
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 12, 0, 0);
    // Spacing is 0 so that the hairlines touch the row's own margins; the one gap needed, under
    // the title, is added by hand.
    column->setSpacing(0);
    column->addWidget(new CommonStatHeaderWidget(title, card));
    column->addSpacing(12);
    column->addWidget(statHairline(card));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 12, 0, 12);
    // The shared helper places the cells, so the header follows its column layout. The order is
    // first column, income, spending, balance, and rows below must pass their cells in the same
    // order to line up.
    StatDetailRowWidget::addColumns(row, statHeadCell(firstColumn, card), statHeadCell(S::income(), card),
                                    statHeadCell(S::spend(), card), statHeadCell(S::balance(), card));
    column->addLayout(row);
    column->addWidget(statHairline(card));
}

} // namespace zv
