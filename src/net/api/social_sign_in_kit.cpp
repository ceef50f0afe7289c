#include "net/api/social_sign_in_kit.h"

namespace zv {

namespace {

// No platform kit exists on the desktop: every authorisation ends at once
// as unavailable, so the pages explain that instead of waiting.
class UnavailableSignInKit final : public SocialSignInKit
{
public:
    bool isAvailable(int) const override { return false; }
    QCoro::Task<Authorization> authorize(int) override { co_return Authorization{}; }
    QCoro::Task<AppleAuthorization> authorizeAppleId() override { co_return AppleAuthorization{}; }
};

UnavailableSignInKit g_unavailableKit;
SocialSignInKit* g_kit = &g_unavailableKit;

} // namespace

SocialSignInKit& SocialSignInKit::instance()
{
    return *g_kit;
}

void SocialSignInKit::setInstance(SocialSignInKit* kit)
{
    g_kit = kit ? kit : &g_unavailableKit;
}

} // namespace zv
