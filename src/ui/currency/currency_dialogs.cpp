/*
 * Keeps the replaceable pointer behind `instance()`; while it is null, calls go to a static object
 * built on the first call of `instance()`.
 */
#include "ui/currency/currency_dialogs.h"

#include "ui/currency/currency_screen_dialogs.h"

namespace zv {

namespace {

CurrencyDialogs*& installed()
{
    static CurrencyDialogs* dialogs = nullptr;
    return dialogs;
}

} // namespace

CurrencyDialogs& CurrencyDialogs::instance()
{
    static CurrencyScreenDialogs screens;
    return installed() ? *installed() : screens;
}

void CurrencyDialogs::setInstance(CurrencyDialogs* dialogs)
{
    installed() = dialogs;
}

} // namespace zv
