#pragma once

#include "db/bill_dao.h"
#include "model/asset.h"
#include "model/bill.h"
#include "model/currency_values.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <optional>

namespace zv {

class BookFilter;
class KeywordFilter;

/// The reimbursement operations the management page and the finish sheet
/// call. A selection is the chosen reimbursable bills in the order they
/// were chosen.
class IBxPresenter
{
public:
    virtual ~IBxPresenter() = default;

    /// The reimbursable bills of the filter's first book in the mode,
    /// newest first; empty when the table cannot be read.
    virtual QCoro::Task<QList<Bill>> refresh(BXFilterType filter, const BookFilter& books,
                                             const KeywordFilter* keyword) = 0;
    /// Shares `amount` (or the conversion values) over the selection and
    /// sends it; true when the server took it and its reply was stored.
    virtual QCoro::Task<bool> doBaoxiao(std::optional<Asset> account, QList<Bill> selection, double amount,
                                        QDateTime time, std::optional<CurrencyValues> values) = 0;
    /// Cancels the reimbursements of the selection on the server, then
    /// undoes their records locally; true when the server took it.
    virtual QCoro::Task<bool> cancelBaoXiao(QList<Bill> selection) = 0;
};

} // namespace zv
