#pragma once

#include "ui/bill/list/abs_bill_list_by_filter_sheet.h"

namespace zv {

/// The bills of one type in a period (transfers, repayments, refunds...).
class BillListByTypeSheet final : public AbsBillListByFilterSheet
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillListByTypeSheet)

public:
    BillListByTypeSheet(Key key, const QString& title, const DateFilter& date, const BookFilter& books,
                        const BookMemberFilter* members, int billType, QWidget* parent = nullptr);

    int billType() const { return m_type; }

protected:
    BillTimeListOptions listOptions() const override;

private:
    int m_type;
};

} // namespace zv
