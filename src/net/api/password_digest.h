#pragma once

#include <QString>

namespace zv {

/// A password as the server receives it: the lower-case hexadecimal MD5 of
/// its UTF-8 bytes. Calls that carry a password take this type, so a clear
/// password cannot reach a form field by mistake. The digest never goes to
/// the log.
class PasswordDigest final
{
public:
    /// The digest of a typed password (the empty password has one too).
    static PasswordDigest of(const QString& password);

    const QString& hex() const { return m_hex; }

private:
    explicit PasswordDigest(QString hex) : m_hex(std::move(hex)) {}

    QString m_hex;
};

} // namespace zv
