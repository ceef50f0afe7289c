#pragma once

#include "ui/kit/tips/base_tips_list_sheet.h"
#include "ui/kit/tips/tile_item.h"

#include <QList>

namespace zv {

/// A tips sheet of titled entries, each with its own picture.
class TileTipsListSheet final : public BaseTipsListSheet
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TileTipsListSheet)

public:
    TileTipsListSheet(Params params, const QList<TileItem>& items, QWidget* parent = nullptr);
};

} // namespace zv
