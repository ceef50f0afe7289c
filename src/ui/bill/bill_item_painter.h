#pragma once

#include "ui/bill/bill_item_row.h"

#include <QRect>
#include <QSize>

class QPainter;

namespace zv {

/// Where each part of a bill row sits inside the row's rectangle. Empty
/// rectangles for the parts the row does not show.
struct BillItemGeometry
{
    QRect leading;
    QRect title;
    QRect money;
    QRect caption;
    QRect secondLine; // the row of second-line items
    QRect date;
    QRect flag;
    QRect image;
    QRect member;
    QRect remark;
    QRect badge;
};

/// Lays out and paints one bill row; shared by the row widget and the list
/// delegate so both draw the same row.
class BillItemPainter final
{
public:
    BillItemPainter() = delete;

    static constexpr int kPadTop = 12;
    static constexpr int kPadRight = 16;
    static constexpr int kPadBottom = 12;
    static constexpr int kTitleLine = 22;
    static constexpr int kSecondLine = 18;
    static constexpr int kBadgeLine = 20;
    static constexpr int kCaptionGap = 8;
    static constexpr int kThumb = 12;
    static constexpr int kMemberIcon = 16;
    static constexpr quint32 kMemberIconColor = 0xFF9E9E9E;

    static int height(const BillItemRow& row);
    static BillItemGeometry layout(const BillItemRow& row, const QRect& rect);
    /// `image` is the decoded thumbnail when it is at hand.
    static void paint(QPainter& painter, const QRect& rect, const BillItemRow& row, bool pressed = false,
                      const QImage* image = nullptr);
};

} // namespace zv
