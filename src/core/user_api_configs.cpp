/*
 * Reads and writes the signed-in user's settings in the key-value store, with three switches and
 * the base currency also held in globals. Writes go through _save(), which updates the global
 * first and then stores the value by its JSON kind. Reads of cached values load from the store
 * while the global is unknown and use the global from then on. onLogout() has to run before
 * another user's values are read, since the globals do not record whose they are.
 */
#include "core/user_api_configs.h"

#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/kv_type_error.h"

#include <QDebug>
#include <QJsonDocument>
#include <QSet>

#include <cmath>

namespace zv {

namespace {

// For the three switches -1 means not read yet, 1 means on and other values mean off.
qint64 g_moneyColor = -1;
qint64 g_thousands = -1;
qint64 g_multiCurrency = -1;
QString g_baseCurrency;

const QString kMoneyColor = QStringLiteral("moneycolor");
const QString kThousands = QStringLiteral("thousands");
const QString kMultiCurrency = QStringLiteral("mcurrency");
const QString kBaseCurrency = QStringLiteral("basecur");

QString key(const QString& name)
{
    return QStringLiteral("confu_") + name;
}

bool isInteger(const QJsonValue& v)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // The bound lies just below 2^63 (about 9.22e18), so a value that passes fits a qint64. 3.0
    // passes, 3.5 does not.
    return std::isfinite(d) && std::trunc(d) == d && std::abs(d) < 9.2e18;
}

bool cachedSwitch(qint64& cache, const QString& name, bool def)
{
    // The default matters just for this first read: its outcome is kept as 0 or 1 until a save or
    // sign-out.
    if (cache == -1)
        cache = UserApiConfigs::getBool(name, def) ? 1 : 0;
    return cache == 1;
}

} // namespace

bool UserApiConfigs::saveConfigs(const QJsonObject& map)
{
    bool all = true;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!_save(it.key(), it.value()))
            all = false;
    }
    return all;
}

bool UserApiConfigs::_save(const QString& name, const QJsonValue& value)
{
    if (name == kMoneyColor || name == kThousands || name == kMultiCurrency) {
        // A refusal returns before the cache or the store is touched, so the old value stays in
        // force. Null is refused too.
        if (!isInteger(value)) {
            qWarning().noquote() << "UserApiConfigs: \"" + name + "\" must be an integer, got" << value;
            return false;
        }
        const qint64 n = value.toInteger();
        (name == kMoneyColor ? g_moneyColor : name == kThousands ? g_thousands : g_multiCurrency) = n;
        if (name == kMultiCurrency)
            CoreHooks::resetBaseCurrency();
    } else if (name == kBaseCurrency) {
        // A value that is not text empties the cache, which makes the next getBaseCurrency() read
        // the store again.
        g_baseCurrency = value.isString() ? value.toString() : QString();
        CoreHooks::resetBaseCurrency();
    } else if (name == QLatin1String("weekstart")) {
        // The older integer would win over the new text.
        KV::removeUser(key(QStringLiteral("week")));
    }

    const QString k = key(name);
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return KV::removeUser(k);
    case QJsonValue::Object:
        return KV::saveUserString(
            k, QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)));
    case QJsonValue::String:
        return KV::saveUserString(k, value.toString());
    case QJsonValue::Bool:
        // getBool() looks at the bare device-wide name first, so an old entry left there would
        // hide the value saved here.
        if (KV::containsKey(name))
            KV::removeSys(name);
        return KV::saveUserBool(k, value.toBool());
    case QJsonValue::Double:
        if (isInteger(value))
            return KV::saveUserInt(k, value.toInteger());
        break;
    default:
        break;
    }
    qDebug().noquote() << "UserApiConfigs: \"" + name + "\" not stored, kind" << value.type();
    return false;
}

bool UserApiConfigs::getBool(const QString& name, bool def)
{
    if (KV::containsKey(name)) {
        bool on = false;
        try {
            // An entry of the wrong kind is logged and counts as off, and it is removed all the
            // same.
            on = KV::getSysInt(name) == 1;
        } catch (const KvTypeError& e) {
            qWarning() << e.what();
        }
        KV::removeSys(name);
        return on;
    }
    try {
        return KV::getUserBool(key(name), def);
    } catch (const KvTypeError& e) {
        qWarning() << e.what();
        return def;
    }
}

QString UserApiConfigs::getString(const QString& name, const QString& def)
{
    try {
        return KV::getUserString(key(name), def);
    } catch (const KvTypeError& e) {
        qWarning() << e.what();
        return def;
    }
}

QString UserApiConfigs::getBaseCurrency()
{
    // Empty means not loaded. A stored empty text also becomes "CNY", so the result is not empty.
    if (g_baseCurrency.isEmpty()) {
        const QString stored = getString(kBaseCurrency, QStringLiteral("CNY"));
        g_baseCurrency = stored.isEmpty() ? QStringLiteral("CNY") : stored;
    }
    return g_baseCurrency;
}

int UserApiConfigs::getWeekStart()
{
    // The integer "week" is looked at before the text "weekstart". 6 and 7 are returned as they
    // are and other numbers give Monday, so a stored 3 gives 1; a value of the wrong kind falls
    // through to the text.
    const QString weekKey = key(QStringLiteral("week"));
    if (KV::containsKey(KV::userKey(weekKey))) {
        try {
            const qint64 week = KV::getUserInt(weekKey);
            return (week == 6 || week == 7) ? int(week) : 1;
        } catch (const KvTypeError& e) {
            qWarning() << e.what();
        }
    }
    const QString start = getString(QStringLiteral("weekstart"), QStringLiteral("mon"));
    if (start == QLatin1String("sun"))
        return 7;
    if (start == QLatin1String("sat"))
        return 6;
    return 1;
}

bool UserApiConfigs::isThousandsEnabled()
{
    return cachedSwitch(g_thousands, kThousands, false);
}

bool UserApiConfigs::getMoneyColorFlag()
{
    return cachedSwitch(g_moneyColor, kMoneyColor, true);
}

bool UserApiConfigs::isMultiCurrencyOpen()
{
    return cachedSwitch(g_multiCurrency, kMultiCurrency, false);
}

bool UserApiConfigs::isCouponOpen()
{
    const QString uid = CoreHooks::userId ? CoreHooks::userId() : QString();
    const std::optional<qint64> registered = uid.isEmpty() ? std::nullopt : CoreHooks::userRegisterTime();
    // The limit itself belongs to the later users: registered at 1655135999 gives true, at
    // 1655136000 false.
    const bool def = !registered || *registered < kCouponDefaultOffSince;
    return getBool(QStringLiteral("couponon"), def);
}

void UserApiConfigs::updateUserSwitch(const QString& name, qint64 value)
{
    _save(name, QJsonValue(value));
}

void UserApiConfigs::updateExpandSubList(bool value)
{
    _save(QStringLiteral("expandsublist"), QJsonValue(value));
}

void UserApiConfigs::updateBaseCurrency(const QString& code)
{
    // The comparison is with the cache, not the store. Before the first read the cache is empty,
    // so a code equal to the stored one is still written.
    if (code == g_baseCurrency)
        return;
    _save(kBaseCurrency, QJsonValue(code));
}

void UserApiConfigs::onLogout()
{
    // Without this reset the next user to sign in would be shown the switches of the one before.
    g_moneyColor = -1;
    g_thousands = -1;
    g_multiCurrency = -1;
    g_baseCurrency.clear();
}

} // namespace zv
