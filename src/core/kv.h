#pragma once

#include <QString>
#include <optional>

namespace zv {

/// The one persistent settings store: typed values (text, 64-bit integer,
/// double) under device-wide keys ("Sys") or keys of the signed-in user
/// ("User", stored as "<uid>_<key>", or the bare key when signed out).
///
/// Values are kept in memory and written behind to a JSON file with
/// QSaveFile, so a read always sees the last write and a crash never leaves a
/// half-written file. Booleans are stored as the integers 1 and 0. A read of
/// a value of another kind throws KvTypeError. All calls come from the UI
/// thread.
class KV final
{
public:
    /// Opens the store in the application data folder; later calls do nothing.
    static void init();
    /// Opens the store in the given folder (tests, or a custom data folder).
    static void initAt(const QString& folder);
    /// Writes pending changes and forgets the store, as at process exit.
    static void close();
    /// Writes pending changes now; returns false when the file could not be written.
    static bool flush();
    static bool isOpen();
    static QString folder();
    static QString filePath();

    /// With `decrypt`, a value that fails to decrypt (changed, or under
    /// another key) is logged and reads as `def`.
    static QString getSysString(const QString& key, bool decrypt = false, const QString& def = QString());
    static qint64 getSysInt(const QString& key, qint64 def = 0);
    static bool getSysBool(const QString& key, bool defV = false);
    static std::optional<double> getSysDouble(const QString& key);
    /// A missing value removes the key.
    static bool saveSysString(const QString& key, const std::optional<QString>& value, bool encrypt = false);
    static bool saveSysInt(const QString& key, qint64 value);
    static bool saveSysDouble(const QString& key, double value);
    static bool saveSysBool(const QString& key, bool value);
    static bool removeSys(const QString& key);
    static bool containsKey(const QString& key);

    static QString getUserString(const QString& key, const QString& def = QString());
    static qint64 getUserInt(const QString& key, qint64 def = 0);
    static bool getUserBool(const QString& key, bool def = false);
    static bool saveUserString(const QString& key, const std::optional<QString>& value);
    static bool saveUserInt(const QString& key, qint64 value);
    static bool saveUserBool(const QString& key, bool value);
    static bool removeUser(const QString& key);

    /// The stored key of a per-user setting for the signed-in user.
    static QString userKey(const QString& key);
};

} // namespace zv
