#pragma once

#include "model/bill.h"
#include "ui/bill/bill_item_row.h"

#include <functional>

class QWidget;

namespace zv {

class BillItemWidget;

/// A bill row of the preview's related sections: drawn as not clickable
/// (no row action of its own), while a tap opens `onTap` with its bill.
BillItemWidget* buildPreviewBillRow(const Bill& bill, const BillItemOptions& options,
                                    std::function<void(const Bill&)> onTap, QWidget* parent);

} // namespace zv
