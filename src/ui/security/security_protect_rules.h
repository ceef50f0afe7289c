#pragma once

namespace zv {

/// The lock type each switch of the lock settings leads to, from the
/// current type t (-1 none, 1 biometric, 2 code, 3 code and biometric).
class SecurityProtectRules final
{
public:
    SecurityProtectRules() = delete;

    /// Whether the code switch shows on (types 2 and 3).
    static bool codeOn(int t);
    /// Whether a biometric switch shows on (types 1 and 3).
    static bool bioOn(int t);
    /// The code switched off: 3 keeps the biometric lock alone where
    /// biometrics are supported; where they are not, nothing would be left
    /// to unlock with, so the lock goes (-1) rather than staying on.
    static int afterCodeOff(int t, bool bioSupported);
    /// A code set: 3 when the biometric lock was on, else 2.
    static int afterCodeOn(int t);
    /// The biometric lock switched off: 3 keeps the code (2), else -1.
    static int afterBioOff(int t);
    /// The biometric lock switched on: 3 when the code was on, else 1.
    static int afterBioOn(int t);
};

} // namespace zv
