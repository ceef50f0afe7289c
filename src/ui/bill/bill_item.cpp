/*
 * Builds the widgets of a bill list from plain arguments, so callers need only forward
 * declarations of the widget classes. Each function allocates a new widget and hands it to the
 * given parent; with a null parent the caller owns the result.
 */
#include "ui/bill/bill_item.h"

#include "ui/bill/bill_group_header_widget.h"
#include "ui/bill/bill_image_item.h"
#include "ui/bill/bill_item_widget.h"

namespace zv {

BillItemWidget* buildBillItemRow(int index, const Bill& bill, BillItemOptions options, QWidget* parent)
{
    return new BillItemWidget(index, bill, std::move(options), parent);
}

BillGroupHeaderWidget* buildCommonGroup(const QString& title, const std::optional<QString>& total,
                                        CommonGroupOptions options, QWidget* parent)
{
    BillGroupHeader header;
    header.title = title;
    header.total = total;
    header.hint = options.hint;
    header.topMargin = options.topMargin;
    header.titleSize = options.titleSize;
    header.titleWeight = options.titleWeight;
    // The clickable flag is not set here because the widget's constructor derives it from the
    // callback it receives. The options are this function's own copy, so the callback can be moved
    // out.
    return new BillGroupHeaderWidget(std::move(header), std::move(options.onClick), parent);
}

BillGroupHeaderWidget* buildBillGroup(const AbsBillGroup& group, std::function<void()> onClick, double topMargin,
                                      QWidget* parent)
{
    return new BillGroupHeaderWidget(BillGroupHeader::of(group, bool(onClick), topMargin), std::move(onClick),
                                     parent);
}

BillImageItem* buildBillImageItem(const QString& imageName, double size, double radius, int index,
                                  double marginRight, std::function<void(int)> onTap, QWidget* parent)
{
    return new BillImageItem(imageName, size, radius, index, marginRight, std::move(onTap), parent);
}

} // namespace zv
