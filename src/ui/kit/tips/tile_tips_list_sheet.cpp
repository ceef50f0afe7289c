/*
 * Passes the parameters on to the base sheet and adds one row widget per item, in list order.
 */
#include "ui/kit/tips/tile_tips_list_sheet.h"

#include "ui/kit/tips/tile_tips_item_widget.h"

namespace zv {

TileTipsListSheet::TileTipsListSheet(Params params, const QList<TileItem>& items, QWidget* parent)
    : BaseTipsListSheet(std::move(params), parent)
{
    for (const TileItem& item : items)
        addRow(new TileTipsItemWidget(item));
}

} // namespace zv
