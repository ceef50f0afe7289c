/*
 * Stores server-pushed settings under prefixed keys in the device-wide store and reads them back
 * with fallbacks. Saving picks the storage kind from the JSON kind; reading catches a kind
 * mismatch, logs it and answers the caller's default. The address getters pass a deployment
 * setting as that default, so a pushed value wins over it.
 */
#include "core/api_configs.h"

#include "core/deployment_config.h"
#include "core/kv.h"
#include "core/kv_type_error.h"

#include <QDebug>
#include <QJsonDocument>

#include <cmath>

namespace zv {

namespace {

QString key(const QString& name)
{
    return QStringLiteral("apiconfa_") + name;
}

QString builtIn(const char* name, const char* def)
{
    // Both texts are read as Latin-1, so names and defaults must stay within those characters.
    return DeploymentConfig::value(QLatin1String(name), QLatin1String(def));
}

} // namespace

void ApiConfigs::saveConfigs(const QJsonObject& map)
{
    for (auto it = map.begin(); it != map.end(); ++it)
        save(it.key(), it.value());
}

bool ApiConfigs::save(const QString& name, const QJsonValue& value)
{
    const QString k = key(name);
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        // Null works as a delete, so later reads fall back to the default again.
        return KV::removeSys(k);
    case QJsonValue::Object:
        return KV::saveSysString(
            k, QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)));
    case QJsonValue::String:
        return KV::saveSysString(k, value.toString());
    case QJsonValue::Bool:
        return KV::saveSysBool(k, value.toBool());
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Only whole numbers are stored: 3.0 becomes the integer 3, while 3.5 is refused. The
        // bound lies just under the qint64 limit of about 9.223e18, so the value fits.
        if (std::isfinite(d) && std::trunc(d) == d && std::abs(d) < 9.2e18)
            return KV::saveSysInt(k, value.toInteger());
        break;
    }
    default:
        break;
    }
    // Reached by arrays and by fractional or too large numbers; a value stored earlier under this
    // key stays in place.
    qDebug().noquote() << "ApiConfigs: \"" + name + "\" not stored, kind" << value.type();
    return false;
}

QString ApiConfigs::getString(const QString& name, const QString& def)
{
    try {
        return KV::getSysString(key(name), false, def);
    } catch (const KvTypeError& e) {
        qWarning() << e.what();
        return def;
    }
}

bool ApiConfigs::getBool(const QString& name, bool def)
{
    try {
        return KV::getSysBool(key(name), def);
    } catch (const KvTypeError& e) {
        qWarning() << e.what();
        return def;
    }
}

QString ApiConfigs::getCoverImageHost()
{
    return getString(QStringLiteral("pub_image_host"),
                     builtIn("pub_image_host", "https://pub-img.zelvik.com/"));
}

QString ApiConfigs::getXHSEntry()
{
    return getString(QStringLiteral("xhs_profile"), builtIn("xhs_profile", "https://www.zelvik.com/profile"));
}

QString ApiConfigs::getShareBookGuideUrl()
{
    return getString(QStringLiteral("sharebook_url"),
                     builtIn("sharebook_url", "https://www.zelvik.com/help/sharebook"));
}

QString ApiConfigs::getRepeatTaskGuideUrl()
{
    return getString(QStringLiteral("repeattask_url"),
                     builtIn("repeattask_url", "https://www.zelvik.com/help/repeattask"));
}

QString ApiConfigs::getInstallmentGuideUrl()
{
    // The key is spelled with one l, unlike the method name. Entries are stored under the names
    // the server sends, so the spelling matters.
    return getString(QStringLiteral("instalment_url"),
                     builtIn("instalment_url", "https://www.zelvik.com/help/instalment"));
}

} // namespace zv
