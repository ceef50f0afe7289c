/*
 * Computes the digest of a typed code and compares it with the one received from the server.
 */
#include "net/api/verify_code_digest.h"

#include "core/deployment_config.h"
#include "core/shared_functions.h"

#include <QDebug>

namespace zv {

namespace {

QString joiningText()
{
    return DeploymentConfig::value(QStringLiteral("verify_code_join"));
}

} // namespace

QString VerifyCodeDigest::of(const QString& account, const QString& code)
{
    // The order of the parts is fixed by the server's digest; swapping them would make correct
    // codes fail.
    return md5_encode(account + joiningText() + code);
}

bool VerifyCodeDigest::matches(const QString& account, const QString& code, const QString& digest)
{
    // Tested first, so a missing digest fails whatever the deployment's joining text is.
    if (digest.isEmpty())
        return false;
    if (joiningText().isEmpty()) {
        qWarning() << "VerifyCodeDigest: the deployment has no joining text; the server checks the code";
        return true;
    }
    return of(account, code) == digest.toLower();
}

} // namespace zv
