#pragma once

#include "model/bill.h"

#include <QDateTime>
#include <optional>

namespace zv {

/// What the bill editor is opened with. No values: a new spending now.
struct SubmitBillArgs
{
    /// The date the bill starts with; now when none.
    std::optional<QDateTime> billTime{};
    /// An existing bill to change; the editor writes this record back.
    std::optional<Bill> editBill{};
    /// An account to start with (spending and income; a transfer page takes
    /// it as its out account).
    std::optional<qint64> initAssetId{};
    /// 0 spending, 1 income, 2 transfer.
    int initType = 0;
    /// The transfer-in account handed to the transfer page.
    std::optional<qint64> transferInAssetId{};
};

} // namespace zv
