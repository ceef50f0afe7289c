/*
 * Holds the two hooks with callable defaults, because invoking an empty std::function throws
 * std::bad_function_call.
 */
#include "net/net_hooks.h"

namespace zv {

std::function<std::optional<QString>()> NetHooks::userToken = [] { return std::optional<QString>(); };
std::function<void()> NetHooks::signOut = [] {};

void NetHooks::reset()
{
    userToken = [] { return std::optional<QString>(); };
    signOut = [] {};
}

} // namespace zv
