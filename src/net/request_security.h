#pragma once

#include <QString>

namespace zv {

/// The two guard digests every request carries ("Reqidv2" and "Tok"). The
/// server recomputes them with the same constants (salt, two fixed texts,
/// time addend), which are deployment settings shared with it:
/// "api_sign_salt", "api_sign_digits", "api_sign_letters",
/// "api_sign_time_addend".
class RequestSecurity final
{
public:
    /// MD5 of appId + T + controller + action + salt, T being now in epoch
    /// milliseconds plus the build number plus the time addend.
    static QString buildRequestId(const QString& buildNumber, const QString& appId, const QString& controller,
                                  const QString& action);
    /// MD5 of requestId + digits + controller + encreqid(requestId) + action.
    static QString buildRequestToken(const QString& requestId, const QString& controller,
                                     const QString& action);
    /// MD5 of requestId + letters.
    static QString encreqid(const QString& requestId);
};

} // namespace zv
