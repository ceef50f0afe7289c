/*
 * Turns a list of sentences into numbered rows: item 0 gets position 1, and an empty list adds
 * none.
 */
#include "ui/kit/tips/index_tips_list_sheet.h"

#include "ui/kit/tips/list_item_widget.h"

namespace zv {

IndexTipsListSheet::IndexTipsListSheet(Params params, const QStringList& items, QWidget* parent)
    : BaseTipsListSheet(std::move(params), parent)
{
    for (int i = 0; i < items.size(); ++i)
        addRow(new ListItemWidget(i + 1, items[i]));
}

} // namespace zv
