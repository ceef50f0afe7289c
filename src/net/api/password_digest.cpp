/*
 * The private constructor makes this function the way from typed text to a digest.
 */
#include "net/api/password_digest.h"

#include "core/shared_functions.h"

namespace zv {

PasswordDigest PasswordDigest::of(const QString& password)
{
    return PasswordDigest(md5_encode(password));
}

} // namespace zv
