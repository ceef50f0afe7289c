/*
 * A coroutine that never suspends; co_return is what makes it one.
 */
#include "ui/settings/appstore_helper.h"

namespace zv {

QCoro::Task<void> gotoAppStoreScore()
{
    co_return;
}

} // namespace zv
