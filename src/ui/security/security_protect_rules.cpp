/*
 * Maps a lock type and a switch action to the next lock type, as pure functions without state.
 * Saving the result and asking the user are left to the caller.
 */
#include "ui/security/security_protect_rules.h"

#include "core/local_auth_kit.h"

namespace zv {

using K = LocalAuthKit;

bool SecurityProtectRules::codeOn(int t)
{
    return t == K::Security_Protect_CODE || t == K::Security_Protect_CODE_BIO;
}

bool SecurityProtectRules::bioOn(int t)
{
    return t == K::Security_Protect_BIO || t == K::Security_Protect_CODE_BIO;
}

int SecurityProtectRules::afterCodeOff(int t, bool bioSupported)
{
    // The condition covers both tests: 3 with biometrics supported gives 1, while 3 without them,
    // and 2, give -1.
    return t == K::Security_Protect_CODE_BIO && bioSupported ? K::Security_Protect_BIO : K::Security_Protect_NONE;
}

int SecurityProtectRules::afterCodeOn(int t)
{
    // Meant for a type with the code off; given 3 it would return 2 and lose the biometric half.
    return t == K::Security_Protect_BIO ? K::Security_Protect_CODE_BIO : K::Security_Protect_CODE;
}

int SecurityProtectRules::afterBioOff(int t)
{
    return t == K::Security_Protect_CODE_BIO ? K::Security_Protect_CODE : K::Security_Protect_NONE;
}

int SecurityProtectRules::afterBioOn(int t)
{
    return t == K::Security_Protect_CODE ? K::Security_Protect_CODE_BIO : K::Security_Protect_BIO;
}

} // namespace zv
