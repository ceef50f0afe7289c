#pragma once

#include "ui/kit/tips/base_tips_list_sheet.h"

#include <QStringList>

namespace zv {

/// A tips sheet of numbered sentences, counted from 1.
class IndexTipsListSheet final : public BaseTipsListSheet
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IndexTipsListSheet)

public:
    IndexTipsListSheet(Params params, const QStringList& items, QWidget* parent = nullptr);
};

} // namespace zv
