#pragma once

#include "model/bill.h"

#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace zv {

/// The bill a refund or reimbursement record was made from, read from the
/// local table with its category: one row that opens its own preview, or
/// "Original bill not found". A busy indicator stands in its place until
/// the read has run, which happens once the sheet is back in the event loop.
class BillPreviewSourceBillsLayout final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillPreviewSourceBillsLayout)

public:
    BillPreviewSourceBillsLayout(const Bill& bill, std::function<void(const Bill&)> onTap,
                                 QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    /// The source bill found; none while loading, when it is not stored or
    /// could not be read.
    const std::optional<Bill>& source() const { return m_source; }

Q_SIGNALS:
    void loaded();

private:
    void load();

    Bill m_bill;
    std::function<void(const Bill&)> m_onTap;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_busy = nullptr;
    std::optional<Bill> m_source;
    bool m_loading = true;
};

} // namespace zv
