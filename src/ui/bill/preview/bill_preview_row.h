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

/// What a related section shows while it reads its bills: a busy indicator,
/// centred, with 12 above and below (object name "related_busy").
QWidget* buildPreviewBusyIndicator(QWidget* parent);

} // namespace zv
