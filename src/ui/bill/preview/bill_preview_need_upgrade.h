#pragma once

#include "model/bill.h"

#include <QWidget>

namespace zv {

/// The notice of a bill type this build does not know (above 22): a line
/// whose "here" opens the in-app command "open_appstore". Empty otherwise.
class BillPreviewNeedUpgrade final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillPreviewNeedUpgrade)

public:
    explicit BillPreviewNeedUpgrade(const Bill& bill, QWidget* parent = nullptr);

    /// Whether the notice shows (a type above 22).
    static bool needed(const Bill& bill) { return bill.type > Bill::kPack; }
};

} // namespace zv
