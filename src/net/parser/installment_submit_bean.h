#pragma once

#include "model/bill.h"
#include "model/installment.h"

#include <QList>
#include <optional>

namespace zv {

/// The reply of saving an installment plan: the plan as saved (absent when
/// the reply has none) and the bills created in that call (none when the
/// reply has no "bills").
struct InstallmentSubmitBean
{
    std::optional<Installment> install;
    std::optional<QList<Bill>> bills;
};

} // namespace zv
