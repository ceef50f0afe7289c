/*
 * Defines the hooks with defaults that fit a run without a signed-in user, so each can be called
 * before start-up fills it. The defaults stand twice, here and in reset, and must be changed
 * together. Static initialisers in other translation units cannot rely on them, because the order
 * of initialisation across units is unspecified.
 */
#include "core/core_hooks.h"

namespace zv {

std::function<QString()> CoreHooks::userId = [] { return QString(); };
std::function<QString()> CoreHooks::userName = [] { return QString(); };
std::function<qint64()> CoreHooks::currentBookId = [] { return qint64(-1); };
std::function<void()> CoreHooks::resetBaseCurrency = [] {};
std::function<QString()> CoreHooks::commonCurrencySign = [] { return QString(); };
std::function<void()> CoreHooks::dropHttpClient = [] {};
std::function<std::optional<qint64>()> CoreHooks::userRegisterTime = [] { return std::optional<qint64>(); };
std::function<void(const QString&, const QString&)> CoreHooks::locationSwitched = [](const QString&,
                                                                                     const QString&) {};

void CoreHooks::reset()
{
    userId = [] { return QString(); };
    userName = [] { return QString(); };
    currentBookId = [] { return qint64(-1); };
    resetBaseCurrency = [] {};
    commonCurrencySign = [] { return QString(); };
    dropHttpClient = [] {};
    userRegisterTime = [] { return std::optional<qint64>(); };
    locationSwitched = [](const QString&, const QString&) {};
}

} // namespace zv
