#include "net/sync_hooks.h"

namespace zv {

std::function<void()> SyncHooks::interrupt = [] {};
std::function<void(qint64)> SyncHooks::deleteBook = [](qint64) {};

void SyncHooks::reset()
{
    interrupt = [] {};
    deleteBook = [](qint64) {};
}

} // namespace zv
