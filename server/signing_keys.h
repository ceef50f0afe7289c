#pragma once

#include <QString>

namespace zv::server {

/// The constants that client and server share for the request guard digests.
/// Tests hand the same values to both sides: `applyToClient` writes them into
/// the deployment configuration the client reads, and the test server checks
/// with its own copy.
struct SigningKeys
{
    QString appId = QStringLiteral("org.zelvik.test");
    QString salt = QStringLiteral("t3stS4ltForZelvik!!x"); // 20 ASCII characters
    QString digits = QStringLiteral("7301942");            // 7 decimal digits
    QString letters = QStringLiteral("qwertzuiopasdf");    // 14 lower-case letters
    qint64 timeAddend = 31415926;                          // eight digits
    QString build = QStringLiteral("1260");

    /// Writes the keys into the client's deployment configuration.
    void applyToClient() const;

    /// Reqidv2 for one moment T (epoch ms + build + addend is added inside).
    QString requestId(qint64 nowMs, const QString& ctrl, const QString& act) const;
    /// Tok for a request id.
    QString requestToken(const QString& requestId, const QString& ctrl, const QString& act) const;
};

} // namespace zv::server
