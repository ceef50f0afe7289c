/*
 * Gives both start-up hooks do-nothing defaults, because calling an empty std::function throws.
 */
#include "app/startup_services.h"

namespace zv {

std::function<void()> StartupServices::initAccount = [] {};

std::function<QCoro::Task<void>()> StartupServices::initBook = []() -> QCoro::Task<void> { co_return; };

} // namespace zv
