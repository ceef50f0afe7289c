/*
 * Fills a column with header, grid and confirm button once, in the constructor; nothing is updated
 * afterwards. The entries are read only while the cells are being built, so the caller's list need
 * not outlive the call.
 */
#include "ui/category/manage/category_repeat_sheet.h"

#include "i18n/s.h"
#include "ui/category/category_item.h"
#include "ui/category/category_item_for_select.h"
#include "ui/category/manage/category_icon_grid.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/simple_sheet_confirm_button_widget.h"
#include "ui/kit/tips/simple_sheet_header_widget.h"

#include <QVBoxLayout>

namespace zv {

CategoryRepeatSheet::CategoryRepeatSheet(const QList<CategoryIcon>& repeats, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CategoryRepeatSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);
    column->addWidget(new SimpleSheetHeaderWidget(S::category_submit_repeat(),
                                                  S::category_submit_repeat_hint(), std::nullopt, this));
    m_grid = new CategoryIconGrid(this);
    m_grid->setObjectName(QStringLiteral("repeatGrid"));
    // Four columns at a ratio of 1.2: a grid 480 wide gets cells of 120 by 100.
    m_grid->setShape(4, 1.2);
    QList<QWidget*> cells;
    for (const CategoryIcon& entry : repeats) {
        // A missing name or icon becomes an empty string, and the empty last argument stands where
        // a tap callback would go. The cells are made without a parent; setCells() below hands
        // them to the grid.
        auto* cell = buildCategoryItemBase(entry.name.value_or(QString()), entry.icon.value_or(QString()),
                                           false, std::nullopt, {});
        cells << cell;
    }
    m_grid->setCells(cells);
    auto* gridBox = new QVBoxLayout();
    gridBox->setContentsMargins(16, 8, 16, 16);
    gridBox->addWidget(m_grid);
    column->addLayout(gridBox);
    auto* done = new SimpleSheetConfirmButtonWidget(
        S::common_i_see(), [this] { closeSheet(this); }, std::nullopt, this);
    done->setObjectName(QStringLiteral("repeatDone"));
    column->addWidget(done);
}

} // namespace zv
