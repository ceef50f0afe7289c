#pragma once

#include <QString>

namespace zv::test {

/// A settings folder exactly as the build before authenticated secrets wrote
/// it: the account and login token under AES-256-CTR without a tag, the
/// per-install key, and a few plain settings.
class LegacySettings final
{
public:
    LegacySettings() = delete;

    static inline const QString userId = QStringLiteral("u0123456789abc");
    static inline const QString token = QStringLiteral("legacy-token-7f3a");
    static inline const QString userKey = QStringLiteral("u_account_datav2");
    static QString tokenKey() { return QStringLiteral("u_actok2_") + userId; }

    /// Writes settings.json and settings.key into the folder.
    static bool writeTo(const QString& folder);
};

} // namespace zv::test
