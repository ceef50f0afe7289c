#pragma once

#include "ui/bill/bill_item_row.h"

#include <QString>

namespace zv {

/// The bill's money as a row shows it.
struct BillMoneySpans
{
    QString money;
    int moneyType = 0; // the display type, whose amount colour the money takes
    QString caption;   // empty: no caption
};

/// Works out what a bill row shows. Reads the bill, the signed-in user and
/// the texts; changes nothing.
class BillViewHelper final
{
public:
    BillViewHelper() = delete;

    static BillMoneySpans getBillMoney(const Bill& bill);
    /// The bill's account text as people read it: the stored "->" between a
    /// transfer's (or a debt bill's) two accounts drawn as an arrow.
    static QString accountText(const Bill& bill);
    /// The bill drawn for a given bill: a pack row with at most one member is
    /// drawn as that member.
    static Bill drawnBill(const Bill& given);
    /// The flag label of an excluded bill, empty otherwise.
    static QString flagLabel(const Bill& bill);
    static BillItemRow buildRow(const Bill& given, const BillItemOptions& options = {});
};

} // namespace zv
