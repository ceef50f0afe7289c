/*
 * Tracks the spell with two flags, offline and already told. An answer clears both, while a user's
 * refresh clears only the second, so the next failure that is not quiet shows the toast again.
 */
#include "net/offline_notice.h"

#include "core/toast.h"
#include "i18n/s.h"

namespace zv {

namespace {

bool g_offline = false;
bool g_told = false;

} // namespace

void OfflineNotice::noteUnreachable(bool quiet)
{
    g_offline = true;
    if (!quiet)
        tellIfOffline();
}

void OfflineNotice::noteAnswered()
{
    g_offline = false;
    g_told = false;
}

bool OfflineNotice::isOffline()
{
    return g_offline;
}

void OfflineNotice::userAsked()
{
    g_told = false;
}

void OfflineNotice::tellIfOffline()
{
    if (!g_offline || g_told)
        return;
    g_told = true;
    toast(S::network_offline_notice());
}

void OfflineNotice::reset()
{
    g_offline = false;
    g_told = false;
}

} // namespace zv
