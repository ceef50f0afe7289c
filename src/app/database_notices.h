#pragma once

#include "db/db_provider.h"

#include <QString>

class QTimer;

namespace zv {

/// Tells the user of the database and key-file states that change what
/// can be saved: a new encryption key (the saved sign-in must be entered
/// again), a database opened read-only, and a database that another
/// program holds. While the database is held, it is tried without waiting
/// every `kProbeMs`; when it is free the bill lists reload by themselves.
class DatabaseNotices final
{
public:
    static constexpr int kProbeMs = 2000;

    DatabaseNotices() = delete;

    /// Posts the key-file notice when opening the settings made a new key,
    /// and starts listening to the database provider.
    static void install();
    /// Stops listening and probing (shutdown, tests).
    static void uninstall();
    /// The text shown when opening the settings made a new key.
    static QString keyReplacedText(const QString& keptAs);
    /// The text shown for a notice of the database; empty for none.
    static QString databaseText(DBProvider::Notice notice);
    /// The timer that tries the held database; null while it is free.
    static QTimer* probeTimer();
};

} // namespace zv
