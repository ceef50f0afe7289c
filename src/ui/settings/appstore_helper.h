#pragma once

#include <QCoroTask>

namespace zv {

/// Opens the application store's rating page. A desktop build has no store
/// page to rate in, so the task completes at once without doing anything.
QCoro::Task<void> gotoAppStoreScore();

} // namespace zv
