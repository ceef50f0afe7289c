#pragma once

#include "ui/bill/list/abs_bill_list_by_filter_sheet.h"

namespace zv {

/// The bills of a period that carry a handling fee (`isFee`) or a coupon.
class BillListByTransfeeSheet final : public AbsBillListByFilterSheet
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillListByTransfeeSheet)

public:
    BillListByTransfeeSheet(Key key, const DateFilter& date, const BookFilter& books,
                            const BookMemberFilter* members, bool isFee, QWidget* parent = nullptr);

    /// A fee is stored positive, a coupon negative; a bill without extension data has neither.
    static bool matches(const Bill& bill, bool isFee);
    static QString titleFor(bool isFee);

    bool isFee() const { return m_isFee; }

protected:
    BillTimeListOptions listOptions() const override;

private:
    bool m_isFee;
};

} // namespace zv
