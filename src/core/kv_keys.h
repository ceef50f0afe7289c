#pragma once

#include <QString>

namespace zv {

/// Builds the settings keys that are made of parts.
class KVKeys final
{
public:
    /// "refresh_cate_<bookId>_<type>" (type 0 spending, 1 income).
    static QString getCategoryRefreshTime(qint64 bookId, int type)
    {
        return QStringLiteral("refresh_cate_%1_%2").arg(bookId).arg(type);
    }

    /// "show_upgrade_log_<build>": the change log of that build was shown.
    static QString showUpgradeLog(const QString& buildNumber)
    {
        return QStringLiteral("show_upgrade_log_") + buildNumber;
    }
};

} // namespace zv
