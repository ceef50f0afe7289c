#pragma once

#include <QString>

namespace zv {

/// The typing pre-check of a verification code. The reply of
/// `account/getverifycode` carries "v", the lower-case hexadecimal MD5 of
/// the account text, a joining text shared with the server and the code; a
/// page compares it with the digest of what the user typed before it sends
/// anything. Only a hint: the server checks the code itself. The joining
/// text is the deployment value "verify_code_join"; neither it nor a code
/// or digest is ever logged.
class VerifyCodeDigest final
{
public:
    VerifyCodeDigest() = delete;

    /// MD5(account + joining text + code) as lower-case hexadecimal.
    static QString of(const QString& account, const QString& code);
    /// Whether the typed code fits the digest the server sent; false without
    /// a digest. A deployment without a joining text cannot pre-check, so
    /// any stored digest passes and the server alone decides.
    static bool matches(const QString& account, const QString& code, const QString& digest);
};

} // namespace zv
