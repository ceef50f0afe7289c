#pragma once

#include "model/bill.h"
#include "model/repeat_task.h"

#include <QList>
#include <optional>

namespace zv {

/// The reply of saving, pausing or resuming a recurring-bill template: the
/// template as saved (absent when the reply has none) and the bills created
/// in that call (none when the reply has no "bills").
struct RepeatTaskSubmitBean
{
    std::optional<RepeatTask> task;
    std::optional<QList<Bill>> bills;
};

} // namespace zv
