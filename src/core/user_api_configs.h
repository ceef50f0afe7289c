#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace zv {

/// Switches and values of the signed-in user that the server pushes with the
/// client configuration and the settings pages change. Stored per user under
/// "confu_" + name; a few are cached for the run until a save or sign-out.
///
/// Reads never fail: a stored value of an unexpected kind reads as the
/// default (and is logged), since a bad pushed value must not take a screen
/// down.
class UserApiConfigs final
{
public:
    static constexpr qint64 kCouponDefaultOffSince = 1655136000; // epoch seconds

    /// Saves every entry of the server's "userconfigs" object. An entry that
    /// is refused (a cached switch that is not an integer) is logged and
    /// skipped; the others are still saved. False when any was refused.
    static bool saveConfigs(const QJsonObject& map);
    /// Saves one value: null/undefined removes it, objects become JSON text,
    /// integers, texts and booleans (as 1/0) are stored as such; fractions
    /// and lists are not stored. False when nothing was stored. Saving
    /// "moneycolor", "thousands" or "mcurrency" requires an integer.
    static bool _save(const QString& name, const QJsonValue& value);

    /// A user switch: an older device-wide entry of the bare name is honoured
    /// once (true when it holds 1) and removed; else the per-user boolean.
    static bool getBool(const QString& name, bool def = false);
    static QString getString(const QString& name, const QString& def = QString());

    static QString getBaseCurrency();
    /// Monday 1 ... Sunday 7; only Monday, Saturday and Sunday occur.
    static int getWeekStart();
    static bool isThousandsEnabled();
    static bool getMoneyColorFlag();
    static bool isMultiCurrencyOpen();
    static bool isGracePeriodEnabled() { return getBool(QStringLiteral("graceperiod"), true); }
    static bool isAssetRecordOpened() { return getBool(QStringLiteral("assetrecord"), false); }
    static bool isAssetOpen() { return getBool(QStringLiteral("asseton2"), true); }
    static bool isExpandSubList() { return getBool(QStringLiteral("expandsublist"), true); }
    static bool isBaoXiaoOpen() { return getBool(QStringLiteral("baoxiaoon"), false); }
    static bool isBillFlagOpen() { return getBool(QStringLiteral("billflag"), true); }
    static bool isBillTimeOpen() { return getBool(QStringLiteral("billtimeon"), false); }
    static bool isBillImageOpen() { return getBool(QStringLiteral("billimageon"), true); }
    /// Default on for users registered before kCouponDefaultOffSince (and
    /// when nobody is signed in or the time is unknown), off for later ones.
    static bool isCouponOpen();
    /// The cover of the local default book; def is the built-in cover.
    static QString getHeaderImg(const QString& def) { return getString(QStringLiteral("headerimg"), def); }

    static void updateUserSwitch(const QString& name, qint64 value);
    static void updateExpandSubList(bool value);
    /// Saves a base currency that differs from the cached one.
    static void updateBaseCurrency(const QString& code);

    /// Sign-out: the cached switches become unknown and the base currency empty.
    static void onLogout();
};

} // namespace zv
