#pragma once

#include "ui/bill/bill_item_row.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zv {

class AbsBillGroup;
class BillGroupHeaderWidget;
class BillImageItem;
class BillItemWidget;

/// The choices of a group header.
struct CommonGroupOptions
{
    std::optional<QString> hint{};
    std::function<void()> onClick{};
    std::optional<int> titleSize{};
    std::optional<int> titleWeight{};
    double topMargin = 12;
};

/// The row of one bill, with the caller's choices.
BillItemWidget* buildBillItemRow(int index, const Bill& bill, BillItemOptions options = {},
                                 QWidget* parent = nullptr);
/// A group header card; with a hint the total is not shown.
BillGroupHeaderWidget* buildCommonGroup(const QString& title, const std::optional<QString>& total,
                                        CommonGroupOptions options = {}, QWidget* parent = nullptr);
/// The header of a list group: its title and total (none for a debt group).
BillGroupHeaderWidget* buildBillGroup(const AbsBillGroup& group, std::function<void()> onClick = {},
                                      double topMargin = 12, QWidget* parent = nullptr);
/// A square thumbnail of a bill's picture.
BillImageItem* buildBillImageItem(const QString& imageName, double size, double radius, int index,
                                  double marginRight = 2, std::function<void(int)> onTap = {},
                                  QWidget* parent = nullptr);

} // namespace zv
