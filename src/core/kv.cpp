#include "core/kv.h"

#include "core/core_hooks.h"
#include "core/encrypt.h"
#include "core/kv_type_error.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <variant>

namespace zv {

namespace {

using Value = std::variant<QString, qint64, double>;

const QString kFileName = QStringLiteral("settings.json");
const QString kKeyFileName = QStringLiteral("settings.key");

struct Store
{
    QString folder;
    QHash<QString, Value> values;
    bool dirty = false;
    bool flushScheduled = false;
};

Store* g_store = nullptr;

Store& store()
{
    if (!g_store)
        KV::init();
    return *g_store;
}

void load(Store& s)
{
    QFile file(QDir(s.folder).filePath(kFileName));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject values = QJsonDocument::fromJson(file.readAll()).object().value("values").toObject();
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        if (entry.contains("s"))
            s.values.insert(it.key(), entry.value("s").toString());
        else if (entry.contains("i"))
            // Integers travel as text so that 64-bit values never pass through a double.
            s.values.insert(it.key(), entry.value("i").toString().toLongLong());
        else if (entry.contains("d"))
            s.values.insert(it.key(), entry.value("d").toDouble());
    }
}

bool writeFile(const Store& s)
{
    QDir().mkpath(s.folder);
    const QString path = QDir(s.folder).filePath(kFileName);
    if (!QFile::exists(path)) {
        // QSaveFile keeps the permissions of an existing file: create it owner-only first.
        QFile seed(path);
        if (seed.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            seed.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            seed.close();
        }
    }
    QJsonObject values;
    for (auto it = s.values.begin(); it != s.values.end(); ++it) {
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    return file.commit();
}

void scheduleFlush(Store& s)
{
    s.dirty = true;
    if (s.flushScheduled)
        return;
    if (!QCoreApplication::instance()) {
        KV::flush();
        return;
    }
    s.flushScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] { KV::flush(); });
}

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
    if (s.values.remove(key) > 0)
        scheduleFlush(s);
    return true;
}

bool readBool(const QString& key, bool def)
{
    if (def && !store().values.contains(key))
        return true;
    return read<qint64>(key, "integer").value_or(0) == 1;
}

bool writeString(const QString& key, const std::optional<QString>& value, bool encrypt)
{
    if (!value)
        return remove(key);
    return write(key, encrypt ? Encrypt::aesEncrypt(*value, key.toUtf8()) : *value);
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
    if (g_store)
        return;
    initAt(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void KV::initAt(const QString& folder)
{
    if (g_store)
        close();
    g_store = new Store;
    g_store->folder = folder;
    load(*g_store);
    if (!Encrypt::loadKeyFile(QDir(folder).filePath(kKeyFileName)))
        qWarning() << "KV: the encryption key could not be loaded";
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
    flush();
    delete g_store;
    g_store = nullptr;
}

bool KV::flush()
{
    if (!g_store)
        return true;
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
    return QDir(store().folder).filePath(kFileName);
}

QString KV::getSysString(const QString& key, bool decrypt, const QString& def)
{
    const auto value = read<QString>(key, "text");
    if (!value)
        return def;
    if (!decrypt)
        return *value;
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
    return write(key, qint64(value ? 1 : 0));
}

bool KV::removeSys(const QString& key)
{
    return remove(key);
}

bool KV::containsKey(const QString& key)
{
    return store().values.contains(key);
}

QString KV::userKey(const QString& key)
{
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
    return remove(userKey(key));
}

} // namespace zv
