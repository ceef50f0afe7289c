#pragma once

#include "model/bill.h"

#include <QList>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace zv {

/// The refunds and reimbursement records made from a bill, read from the
/// local table with their categories in the order `BillPreviewLogic::
/// boundBillIds` gives (ids not stored are skipped), each row opening its
/// own preview. A bill reimbursed in the older form first offers the
/// upgrade to the current reimbursement screens. A busy indicator stands
/// in for the rows until the reads have run, once the sheet is back in the
/// event loop.
class BillPreviewBindBillsLayout final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillPreviewBindBillsLayout)

public:
    BillPreviewBindBillsLayout(const Bill& bill, std::function<void(const Bill&)> onTap,
                               QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    /// Empty while loading.
    const QList<Bill>& boundBills() const { return m_bills; }
    bool failed() const { return m_failed; }

Q_SIGNALS:
    void loaded();

private:
    void load();

    Bill m_bill;
    std::function<void(const Bill&)> m_onTap;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_busy = nullptr;
    QList<Bill> m_bills;
    bool m_failed = false;
    bool m_loading = true;
};

} // namespace zv
