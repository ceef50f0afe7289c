#pragma once

#include "model/bill.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace zv {

/// The refunds and reimbursement records made from a bill, read from the
/// local table with their categories in the order `BillPreviewLogic::
/// boundBillIds` gives (ids not stored are skipped), each row opening its
/// own preview. A bill reimbursed in the older form first offers the
/// upgrade to the current reimbursement screens.
class BillPreviewBindBillsLayout final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillPreviewBindBillsLayout)

public:
    BillPreviewBindBillsLayout(const Bill& bill, std::function<void(const Bill&)> onTap, QWidget* parent = nullptr);

    const QList<Bill>& boundBills() const { return m_bills; }
    bool failed() const { return m_failed; }

private:
    QList<Bill> m_bills;
    bool m_failed = false;
};

} // namespace zv
