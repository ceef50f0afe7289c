#include "core/core_hooks.h"

namespace zv {

std::function<QString()> CoreHooks::userId = [] { return QString(); };
std::function<qint64()> CoreHooks::currentBookId = [] { return qint64(-1); };
std::function<void()> CoreHooks::resetBaseCurrency = [] {};
std::function<QString()> CoreHooks::commonCurrencySign = [] { return QString(); };
std::function<void()> CoreHooks::dropHttpClient = [] {};

void CoreHooks::reset()
{
    userId = [] { return QString(); };
    currentBookId = [] { return qint64(-1); };
    resetBaseCurrency = [] {};
    commonCurrencySign = [] { return QString(); };
    dropHttpClient = [] {};
}

} // namespace zv
