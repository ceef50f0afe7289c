/*
 * Serves settings from up to three JSON files merged into one object, which is built on the first
 * read and kept in g_values. The typed getters all read through values() and convert between JSON
 * kinds where they can, else they return the caller's default.
 */
#include "core/deployment_config.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>

#include <optional>

namespace zv {

namespace {

std::optional<QJsonObject> g_values;

QJsonObject readObject(const QString& path)
{
    QFile file(path);
    // A file that is missing or holds no JSON object counts as empty, so a layer may be absent.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void mergeInto(QJsonObject& target, const QJsonObject& source)
{
    // Insert replaces a key's whole value: a nested object in source is not merged with the one in
    // target.
    for (auto it = source.begin(); it != source.end(); ++it)
        target.insert(it.key(), it.value());
}

} // namespace

const QJsonObject& DeploymentConfig::values()
{
    if (!g_values) {
        QJsonObject all = readObject(QStringLiteral(":/zelvik/deployment.json"));
        const QString local =
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("deployment.json");
        // The order of the merges sets the rank: this file overrides the resource, and the
        // environment's file overrides both.
        mergeInto(all, readObject(local));
        const QString env = qEnvironmentVariable("ZELVIK_DEPLOYMENT");
        if (!env.isEmpty())
            mergeInto(all, readObject(env));
        g_values = all;
    }
    return *g_values;
}

QString DeploymentConfig::value(const QString& key, const QString& def)
{
    const QJsonValue v = values().value(key);
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toInteger());
    return def;
}

qint64 DeploymentConfig::intValue(const QString& key, qint64 def)
{
    const QJsonValue v = values().value(key);
    if (v.isDouble())
        return v.toInteger(def);
    // Text such as "15" reads as 15. Other JSON kinds turn into an empty string here, which fails
    // to parse and gives def.
    bool ok = false;
    const qint64 n = v.toString().toLongLong(&ok);
    return ok ? n : def;
}

bool DeploymentConfig::boolValue(const QString& key, bool def)
{
    const QJsonValue v = values().value(key);
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0;
    if (v.isString()) {
        const QString text = v.toString().trimmed().toLower();
        return text == QLatin1String("true") || text == QLatin1String("1");
    }
    return def;
}

void DeploymentConfig::set(const QString& key, const QString& value)
{
    // Loads first, since g_values may still be empty and inserting into it needs an object.
    values();
    g_values->insert(key, value);
}

void DeploymentConfig::reset()
{
    g_values.reset();
}

} // namespace zv
