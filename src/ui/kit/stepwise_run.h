#pragma once

#include "db/db_result.h"

#include <QCoroTask>
#include <QCoroTimer>

#include <chrono>
#include <functional>

namespace zv {

/// Runs a begun local write of many steps (`AssetDeletion`,
/// `BillBulkDeletion`) to its commit, letting the event loop run between the
/// steps so that the window keeps painting; `progress` hears the percentage
/// after each step but the last. The steps object must outlive the task.
template <typename Steps>
QCoro::Task<DbResult<void>> runStepwise(Steps& steps, std::function<void(int percent)> progress)
{
    while (!steps.atEnd()) {
        if (DbResult<void> done = steps.step(); !done)
            co_return done;
        if (steps.atEnd())
            break;
        if (progress)
            progress(steps.percent());
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    co_return steps.commit();
}

} // namespace zv
