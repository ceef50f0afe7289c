/*
 * Keeps all settings in one in-memory table, loaded from a JSON file when the store opens and
 * written back as a whole. Reads go to the table; writes change it, mark it dirty and schedule one
 * flush that saves whatever has gathered by then. System keys are used as given and user keys get
 * the user id as prefix, but both live in the same table. A value keeps the kind it was saved
 * with, and reading it as another kind throws KvTypeError.
 */
#include "core/kv.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/encrypt.h"
#include "core/kv_type_error.h"
#include "core/private_files.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <variant>

namespace zv {

namespace {

using Value = std::variant<QString, qint64, double>;

const QString kFileName = QStringLiteral("settings.json");
const QString kKeyFileName = QStringLiteral("settings.key");

const QString kBackupSuffix = QStringLiteral(".bak");

struct Store
{
    QString folder;
    QHash<QString, Value> values;
    // The table holds changes that the settings file lacks; cleared only after a successful write.
    bool dirty = false;
    // A flush timer is pending, so further changes need no timer of their own.
    bool flushScheduled = false;
    KV::Recovery recovery = KV::Recovery::None;
    /// Neither the settings file nor its last good copy existed.
    bool firstStart = false;
    // Where the unreadable settings file was moved; empty when none was moved.
    QString setAside;
    /// Where an unusable key file was kept when a new key replaced it.
    QString keySetAside;
    /// The settings file could not be read nor moved aside: it is never
    /// written over, so changes stay in memory for this run.
    bool writeBlocked = false;
};

Store* g_store = nullptr;

// Opens the store on first use, so callers need no init before. After close, the next access opens
// the default folder, even if initAt had opened another.
Store& store()
{
    if (!g_store)
        KV::init();
    return *g_store;
}

QString settingsPath(const Store& s)
{
    return QDir(s.folder).filePath(kFileName);
}

// Missing and Unreadable are kept apart because load moves an unreadable file aside, while a
// missing one may simply mean a first start.
enum class ReadOutcome
{
    Missing,
    Read,
    Unreadable,
};

/// Reads a settings file into values. A file that exists but cannot be
/// opened, is not JSON or lacks the values object is unreadable; values
/// then holds nothing.
ReadOutcome readValues(const QString& path, QHash<QString, Value>& values, QString* why)
{
    values.clear();
    QFile file(path);
    if (!file.exists())
        return ReadOutcome::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        *why = file.errorString();
        return ReadOutcome::Unreadable;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        *why = error.errorString() + QStringLiteral(" at offset ") + QString::number(error.offset);
        return ReadOutcome::Unreadable;
    }
    // For a document that is an array, object() is empty and the lookup gives an undefined value,
    // so the check below catches both cases.
    const QJsonValue root = doc.object().value("values");
    if (!doc.isObject() || !root.isObject()) {
        *why = QStringLiteral("no values object");
        return ReadOutcome::Unreadable;
    }
    const QJsonObject stored = root.toObject();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        if (entry.contains("s"))
            values.insert(it.key(), entry.value("s").toString());
        else if (entry.contains("i"))
            // Integers travel as text so that 64-bit values never pass through a double.
            values.insert(it.key(), entry.value("i").toString().toLongLong());
        else if (entry.contains("d"))
            values.insert(it.key(), entry.value("d").toDouble());
    }
    return ReadOutcome::Read;
}

void load(Store& s)
{
    const QString path = settingsPath(s);
    const QString backup = path + kBackupSuffix;
    QString why;
    const ReadOutcome outcome = readValues(path, s.values, &why);
    if (outcome == ReadOutcome::Read)
        return;
    // A missing settings file beside an existing copy is not a first start: loading goes on and
    // tries the copy.
    if (outcome == ReadOutcome::Missing && !QFileInfo::exists(backup)) {
        s.firstStart = true;
        return;
    }
    if (outcome == ReadOutcome::Unreadable) {
        // Never written over: the file may still hold what the user needs.
        qWarning().noquote() << "KV: the settings file cannot be read:" << why;
        // The file has to leave its path before anything is saved, since a save replaces whatever
        // is there.
        const QString aside = PrivateFiles::asideName(path);
        if (QFile::rename(path, aside)) {
            s.setAside = aside;
            qWarning().noquote() << "KV: the unreadable settings file is kept as" << aside;
        } else {
            s.writeBlocked = true;
            qWarning().noquote() << "KV: the unreadable settings file cannot be moved aside;"
                                 << "settings will not be saved in this run";
        }
    }
    QString backupWhy;
    if (readValues(backup, s.values, &backupWhy) == ReadOutcome::Read) {
        s.recovery = KV::Recovery::Restored;
        qWarning().noquote() << "KV: settings restored from the last good copy";
        // Written back at once, so the next start no longer depends on the copy.
        s.dirty = true;
        return;
    }
    if (!backupWhy.isEmpty())
        qWarning().noquote() << "KV: the last good copy of the settings cannot be read:" << backupWhy;
    s.recovery = outcome == ReadOutcome::Unreadable ? KV::Recovery::Reset : KV::Recovery::None;
}

bool saveBytes(const QString& path, const QByteArray& bytes)
{
    // QSaveFile keeps the permissions of an existing file: create it owner-only first.
    if (!QFile::exists(path))
        PrivateFiles::createFile(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile writes to a temporary file and puts it in place at commit, so an interrupted save
    // leaves the old file whole. A failed write makes commit answer false, which is why its result
    // is not checked here.
    file.write(bytes);
    return file.commit();
}

bool writeFile(const Store& s)
{
    if (s.writeBlocked)
        return false;
    PrivateFiles::makeFolder(s.folder);
    QJsonObject values;
    for (auto it = s.values.begin(); it != s.values.end(); ++it) {
        // The member name records the kind: the text 5 becomes {"s": "5"}, the integer 5 becomes
        // {"i": "5"}, and a saved true becomes {"i": "1"}.
        QJsonObject entry;
        if (const auto* text = std::get_if<QString>(&it.value()))
            entry.insert("s", *text);
        else if (const auto* integer = std::get_if<qint64>(&it.value()))
            entry.insert("i", QString::number(*integer));
        else
            entry.insert("d", std::get<double>(it.value()));
        values.insert(it.key(), entry);
    }
    QJsonObject root;
    root.insert("version", 1);
    root.insert("values", values);
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    const QString path = settingsPath(s);
    // The copy is touched only after the settings file is saved, so a failure here leaves the
    // previous copy intact. A failed copy only warns, as the settings themselves are stored by
    // then.
    if (!saveBytes(path, bytes))
        return false;
    // The last good copy, for the day the settings file cannot be read.
    if (!saveBytes(path + kBackupSuffix, bytes))
        qWarning() << "KV: the copy of the settings file could not be written";
    return true;
}

void scheduleFlush(Store& s)
{
    s.dirty = true;
    if (s.flushScheduled)
        return;
    // Without an application object there is no event loop to run the timer, so the change is
    // written at once.
    if (!QCoreApplication::instance()) {
        KV::flush();
        return;
    }
    s.flushScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] { KV::flush(); });
}

// An absent key gives no value, while a value of another kind throws, so callers can tell the two
// apart. Kinds are not converted: an integer cannot be read as a double.
template <typename T>
std::optional<T> read(const QString& key, const char* kindName)
{
    const auto it = store().values.constFind(key);
    if (it == store().values.cend())
        return std::nullopt;
    if (const auto* v = std::get_if<T>(&it.value()))
        return *v;
    throw KvTypeError(QStringLiteral("KV: \"%1\" is not a %2").arg(key, QLatin1String(kindName)).toStdString());
}

// True means that the value is in the table; whether it reached the file is known only from flush.
bool write(const QString& key, Value value)
{
    Store& s = store();
    s.values.insert(key, std::move(value));
    scheduleFlush(s);
    return true;
}

bool remove(const QString& key)
{
    Store& s = store();
    // Removing an absent key changes nothing, so no write is scheduled, yet the answer is still
    // true.
    if (s.values.remove(key) > 0)
        scheduleFlush(s);
    return true;
}

bool readBool(const QString& key, bool def)
{
    // Covers the one case the line below would get wrong, a missing key with a default of true.
    // Otherwise only a stored 1 is true: a stored 2 reads as false whatever the default.
    if (def && !store().values.contains(key))
        return true;
    return read<qint64>(key, "integer").value_or(0) == 1;
}

bool writeString(const QString& key, const std::optional<QString>& value, bool encrypt)
{
    // No value removes the key, whereas an empty text saved without encryption is stored and is
    // found by containsKey.
    if (!value)
        return remove(key);
    if (!encrypt)
        return write(key, *value);
    // An empty result is no sealed value: storing it would silently drop the
    // secret; the old value stays and the caller hears of the failure.
    const QString sealed = Encrypt::aesEncrypt(*value, key.toUtf8());
    if (sealed.isEmpty()) {
        qWarning().noquote() << "KV: the secret" << key << "could not be encrypted and was not stored";
        return false;
    }
    return write(key, sealed);
}

// A secret is bound to its key, so a value copied under another key does not
// decrypt. One that fails its tag was changed outside the application: it
// is never used, and reads as absent. A value in the untagged form of earlier
// builds is stored again in the tagged form on its first read.
std::optional<QString> readSecret(const QString& key, const QString& stored)
{
    const auto plain = Encrypt::aesDecrypt(stored, key.toUtf8());
    if (!plain) {
        qWarning().noquote() << "KV: the stored secret" << key << "does not decrypt; read as absent";
        return std::nullopt;
    }
    // When sealing again fails, the stored form stays as it was and the caller still gets the
    // plain text.
    if (Encrypt::isLegacyForm(stored)) {
        const QString upgraded = Encrypt::aesEncrypt(*plain, key.toUtf8());
        if (!upgraded.isEmpty())
            write(key, upgraded);
    }
    return plain;
}

} // namespace

void KV::init()
{
    // An open store is kept, also one that initAt opened on another folder.
    if (g_store)
        return;
    initAt(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void KV::initAt(const QString& folder)
{
    // Closing saves the old folder's pending changes before the new folder is loaded.
    if (g_store)
        close();
    g_store = new Store;
    g_store->folder = folder;
    load(*g_store);
    // After loading, dirty is set only when the values came from the copy. This flush works on
    // g_store, so the pointer must already be set.
    if (g_store->dirty)
        flush();
    // A key failure only warns: the store stays open, and values saved without encryption remain
    // usable.
    switch (Encrypt::openKeyFile(QDir(folder).filePath(kKeyFileName))) {
    case Encrypt::KeyFile::Failed:
        qWarning() << "KV: the encryption key could not be loaded";
        break;
    case Encrypt::KeyFile::Replaced:
        g_store->keySetAside = Encrypt::setAsidePath();
        break;
    default:
        break;
    }
    // Connects once for each application object, however often the store is reopened. QPointer
    // turns null when the application is destroyed, so a later one is connected anew, even at the
    // same address.
    static QPointer<QCoreApplication> connectedApp;
    if (QCoreApplication::instance() && connectedApp != QCoreApplication::instance()) {
        connectedApp = QCoreApplication::instance();
        QObject::connect(connectedApp, &QCoreApplication::aboutToQuit, connectedApp, [] { KV::flush(); });
    }
}

void KV::close()
{
    if (!g_store)
        return;
    // A timer scheduled earlier may still fire after this; flush then finds no store, or a newly
    // opened one, and handles both.
    flush();
    delete g_store;
    g_store = nullptr;
}

bool KV::flush()
{
    if (!g_store)
        return true;
    // Reset even if the write below fails, so the next change can schedule another attempt. After
    // a failure dirty stays set, and a later flush tries again.
    g_store->flushScheduled = false;
    if (!g_store->dirty)
        return true;
    if (!writeFile(*g_store)) {
        qWarning() << "KV: the settings file could not be written";
        return false;
    }
    g_store->dirty = false;
    return true;
}

bool KV::isOpen()
{
    return g_store != nullptr;
}

QString KV::folder()
{
    return store().folder;
}

QString KV::filePath()
{
    return settingsPath(store());
}

QString KV::backupPath()
{
    return filePath() + kBackupSuffix;
}

KV::Recovery KV::recovery()
{
    return store().recovery;
}

bool KV::isFirstStart()
{
    return store().firstStart;
}

QString KV::setAsidePath()
{
    return store().setAside;
}

QString KV::keySetAsidePath()
{
    return store().keySetAside;
}

QString KV::getSysString(const QString& key, bool decrypt, const QString& def)
{
    const auto value = read<QString>(key, "text");
    if (!value)
        return def;
    // Without decrypt, a value saved encrypted comes back in its sealed form.
    if (!decrypt)
        return *value;
    // The default also stands in for a secret that does not decrypt.
    return readSecret(key, *value).value_or(def);
}

qint64 KV::getSysInt(const QString& key, qint64 def)
{
    return read<qint64>(key, "integer").value_or(def);
}

bool KV::getSysBool(const QString& key, bool defV)
{
    return readBool(key, defV);
}

std::optional<double> KV::getSysDouble(const QString& key)
{
    return read<double>(key, "number");
}

bool KV::saveSysString(const QString& key, const std::optional<QString>& value, bool encrypt)
{
    return writeString(key, value, encrypt);
}

bool KV::saveSysInt(const QString& key, qint64 value)
{
    return write(key, value);
}

bool KV::saveSysDouble(const QString& key, double value)
{
    return write(key, value);
}

bool KV::saveSysBool(const QString& key, bool value)
{
    // Booleans share the integer kind, so getSysInt reads a saved true as 1.
    return write(key, qint64(value ? 1 : 0));
}

bool KV::removeSys(const QString& key)
{
    return remove(key);
}

// Looks the name up exactly as stored; for a user's value, pass the result of userKey.
bool KV::containsKey(const QString& key)
{
    return store().values.contains(key);
}

QString KV::userKey(const QString& key)
{
    // Asked anew at each call, so a change of user switches to that user's values at once. User
    // "42" and key "theme" give "42_theme"; with no user id the bare key is used, the same entry
    // as the system key.
    const QString uid = CoreHooks::userId ? CoreHooks::userId() : QString();
    return uid.isEmpty() ? key : uid + QLatin1Char('_') + key;
}

QString KV::getUserString(const QString& key, const QString& def)
{
    return read<QString>(userKey(key), "text").value_or(def);
}

qint64 KV::getUserInt(const QString& key, qint64 def)
{
    return read<qint64>(userKey(key), "integer").value_or(def);
}

bool KV::getUserBool(const QString& key, bool def)
{
    return readBool(userKey(key), def);
}

bool KV::saveUserString(const QString& key, const std::optional<QString>& value)
{
    // User texts are stored without encryption; only saveSysString can ask for it.
    return writeString(userKey(key), value, false);
}

bool KV::saveUserInt(const QString& key, qint64 value)
{
    return write(userKey(key), value);
}

bool KV::saveUserBool(const QString& key, bool value)
{
    return write(userKey(key), qint64(value ? 1 : 0));
}

bool KV::removeUser(const QString& key)
{
    // Removes the entry of the current user only; other users' values under the same key stay.
    return remove(userKey(key));
}

} // namespace zv
