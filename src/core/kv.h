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
///
/// After every successful write the same content goes to a second file, the
/// last good copy. A settings file that cannot be read is never written
/// over: it is moved aside ("settings.json.unreadable-<time>") and the store
/// starts from the last good copy, or empty when there is none; recovery()
/// tells which, so start-up can tell the user.
class KV final
{
public:
    /// What opening the store had to do.
    enum class Recovery
    {
        /// The settings file was read (or this is the first start).
        None,
        /// The settings file could not be read (or was missing); the last
        /// good copy was read instead and written back as the settings file.
        Restored,
        /// The settings file could not be read and no good copy was left:
        /// the store starts empty.
        Reset,
    };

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
    /// The last good copy of the settings file.
    static QString backupPath();
    /// What opening the store had to do (see Recovery).
    static Recovery recovery();
    /// Whether the store was opened on a folder that never held settings:
    /// the first start of a new install.
    static bool isFirstStart();
    /// Where the unreadable settings file was kept; empty when none was.
    static QString setAsidePath();
    /// Where an unusable key file was kept when opening made a new key;
    /// empty when the key was read or made for the first time. Secrets
    /// sealed under the old key (the saved sign-in) read as absent.
    static QString keySetAsidePath();

    /// With `decrypt`, a value that fails to decrypt (changed, or under
    /// another key) is logged and reads as `def`.
    static QString getSysString(const QString& key, bool decrypt = false, const QString& def = QString());
    static qint64 getSysInt(const QString& key, qint64 def = 0);
    static bool getSysBool(const QString& key, bool defV = false);
    static std::optional<double> getSysDouble(const QString& key);
    /// A missing value removes the key. With `encrypt`, a value that cannot
    /// be sealed is not stored (the old one stays) and the call answers false.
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
