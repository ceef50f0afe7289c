#pragma once

#include "model/bill.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace zv {

/// The bill a refund or reimbursement record was made from, read from the
/// local table with its category: one row that opens its own preview, or
/// "Original bill not found".
class BillPreviewSourceBillsLayout final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillPreviewSourceBillsLayout)

public:
    BillPreviewSourceBillsLayout(const Bill& bill, std::function<void(const Bill&)> onTap,
                                 QWidget* parent = nullptr);

    /// The source bill found; none when it is not stored or could not be read.
    const std::optional<Bill>& source() const { return m_source; }

private:
    std::optional<Bill> m_source;
};

} // namespace zv
