/*
 * Checks how per-user, device-wide and local settings are stored, defaulted, cached and read back
 * through the key-value store. init() gives each test cleared hooks, a new store folder and
 * dropped caches, so no test sees the values of another. Signing in only swaps hooks; from then on
 * a user's keys carry the id in front, as in u1_confu_n, while device values start with apiconfa_.
 * Several tests write raw keys to set up states directly, and call onLogout() or resetCaches()
 * where a cached value would hide the store.
 */
#include "core/api_configs.h"
#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/local_configs.h"
#include "core/user_api_configs.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace zv;

namespace {

QJsonObject json(const char* text)
{
    // Text that does not parse gives an empty object, so a typing error in a literal pushes no
    // settings at all instead of stopping the test.
    return QJsonDocument::fromJson(text).object();
}

// Changes only what the hooks answer. Switches cached for the previous user stay, so a test that
// changes users after reading them calls onLogout() first.
void signIn(const QString& uid, std::optional<qint64> registered = std::nullopt)
{
    // Captured by value, because the hook is called after this function has returned and the
    // reference may be gone by then.
    CoreHooks::userId = [uid] { return uid; };
    CoreHooks::userRegisterTime = [registered] { return registered; };
}

} // namespace

class TestUserApiConfigs : public QObject
{
    Q_OBJECT

private:
    // Counts the calls of the resetBaseCurrency hook since init().
    int m_currencyResets = 0;

private Q_SLOTS:
    void init()
    {
        // Comes first, since a reset after the counting hook is installed would remove it again.
        CoreHooks::reset();
        m_currencyResets = 0;
        CoreHooks::resetBaseCurrency = [this] { ++m_currencyResets; };
        KV::initAt(test::TestEnvironment::newFolder("configs"));
        // Drops the switches cached from the store of the test before; they would otherwise be
        // answered instead of the new, empty store.
        UserApiConfigs::onLogout();
        LocalConfigs::resetCaches();
    }
    // Removes the hooks, one of which holds a pointer to this test object.
    void cleanup() { CoreHooks::reset(); }

    void defaultsWithNothingStored()
    {
        // Nobody is signed in and nothing is stored. The defaults are not all off: a missing
        // asset, bill flag or image switch means on, so a missing key must not be read as 0.
        QCOMPARE(UserApiConfigs::getBaseCurrency(), QStringLiteral("CNY"));
        QCOMPARE(UserApiConfigs::getWeekStart(), 1);
        QCOMPARE(UserApiConfigs::isThousandsEnabled(), false);
        QCOMPARE(UserApiConfigs::getMoneyColorFlag(), true);
        QCOMPARE(UserApiConfigs::isMultiCurrencyOpen(), false);
        QCOMPARE(UserApiConfigs::isGracePeriodEnabled(), true);
        QCOMPARE(UserApiConfigs::isAssetRecordOpened(), false);
        QCOMPARE(UserApiConfigs::isAssetOpen(), true);
        QCOMPARE(UserApiConfigs::isExpandSubList(), true);
        QCOMPARE(UserApiConfigs::isBaoXiaoOpen(), false);
        QCOMPARE(UserApiConfigs::isBillFlagOpen(), true);
        QCOMPARE(UserApiConfigs::isBillTimeOpen(), false);
        QCOMPARE(UserApiConfigs::isBillImageOpen(), true);
        QCOMPARE(UserApiConfigs::isCouponOpen(), true);
        // The caller's own fallback comes back when no header image is stored.
        QCOMPARE(UserApiConfigs::getHeaderImg("default.png"), QStringLiteral("default.png"));
        QCOMPARE(ApiConfigs::isCrashKitEnabled(), true);
        QCOMPARE(ApiConfigs::getAppBeiAn(), QString());
        QVERIFY(ApiConfigs::getCoverImageHost().startsWith("https://"));
        QCOMPARE(LocalConfigs::isVibrateOn(), false);
    }

    void weekStart_data()
    {
        QTest::addColumn<QVariant>("week");      // invalid: missing
        QTest::addColumn<QVariant>("weekstart"); // invalid: missing
        QTest::addColumn<int>("expected");
        QTest::newRow("nothing") << QVariant() << QVariant() << 1;
        QTest::newRow("week 6") << QVariant(6) << QVariant() << 6;
        QTest::newRow("week 7 beats weekstart sat") << QVariant(7) << QVariant("sat") << 7;
        // A numeric week is final even when it is neither 6 nor 7: the result is Monday and "sun"
        // is not looked at.
        QTest::newRow("week 3 is Monday") << QVariant(3) << QVariant("sun") << 1;
        QTest::newRow("weekstart sun") << QVariant() << QVariant("sun") << 7;
        QTest::newRow("weekstart sat") << QVariant() << QVariant("sat") << 6;
        QTest::newRow("weekstart mon") << QVariant() << QVariant("mon") << 1;
        QTest::newRow("weekstart unknown text") << QVariant() << QVariant("tue") << 1;
        // The number is stored as a number, so it is not taken for a weekstart text and Monday
        // remains.
        QTest::newRow("weekstart not a text") << QVariant() << QVariant(7) << 1;
        // A week stored as text counts as missing, so "sat" decides and gives 6.
        QTest::newRow("week as text falls to weekstart") << QVariant("7") << QVariant("sat") << 6;
    }
    void weekStart()
    {
        QFETCH(QVariant, week);
        QFETCH(QVariant, weekstart);
        QFETCH(int, expected);
        signIn("u1");
        // The type of the variant picks the store call, which lets a row plant a value of the
        // wrong kind. An invalid variant writes nothing, so the key is really missing.
        auto store = [](const QString& key, const QVariant& v) {
            if (v.typeId() == QMetaType::Int)
                KV::saveUserInt(key, v.toInt());
            else if (v.isValid())
                KV::saveUserString(key, v.toString());
        };
        store("confu_week", week);
        store("confu_weekstart", weekstart);
        QCOMPARE(UserApiConfigs::getWeekStart(), expected);
    }

    void savingWeekStartRemovesOlderWeek()
    {
        signIn("u1");
        KV::saveUserInt("confu_week", 7);
        QVERIFY(UserApiConfigs::saveConfigs(json(R"({"weekstart":"sat"})")));
        // The older key has to go: week wins over weekstart, so a remaining 7 would hide the new
        // "sat", which is 6.
        QVERIFY(!KV::containsKey("u1_confu_week"));
        QCOMPARE(UserApiConfigs::getWeekStart(), 6);
    }

    void couponDefault_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<qint64>("registered"); // -1: unknown
        QTest::addColumn<int>("stored");        // -1: nothing stored
        QTest::addColumn<bool>("expected");
        QTest::newRow("signed out") << QString() << qint64(-1) << -1 << true;
        QTest::newRow("registered one second before") << "u1" << qint64(1655135999) << -1 << true;
        // The cut itself belongs to the new users: 1655135999 gives on by default, 1655136000
        // gives off.
        QTest::newRow("registered at the cut") << "u1" << qint64(1655136000) << -1 << false;
        // An unknown registration time is treated like an old user.
        QTest::newRow("registration time unknown") << "u1" << qint64(-1) << -1 << true;
        QTest::newRow("old user, switched on") << "u1" << qint64(1655135999) << 1 << true;
        QTest::newRow("new user, switched on") << "u1" << qint64(1655136000) << 1 << true;
        // A stored switch beats the default in both directions; here 0 turns off what the
        // registration time would leave on.
        QTest::newRow("old user, switched off") << "u1" << qint64(1600000000) << 0 << false;
    }
    void couponDefault()
    {
        QFETCH(QString, uid);
        QFETCH(qint64, registered);
        QFETCH(int, stored);
        QFETCH(bool, expected);
        // Turns the -1 of the rows into a missing time, so that it is not compared with the cut as
        // a very early one.
        signIn(uid, registered >= 0 ? std::optional<qint64>(registered) : std::nullopt);
        if (stored >= 0)
            UserApiConfigs::updateUserSwitch("couponon", stored);
        QCOMPARE(UserApiConfigs::isCouponOpen(), expected);
    }

    void olderDeviceWideSwitches()
    {
        signIn("u1");
        // A pushed false removes the leftover and wins.
        KV::saveSysInt("billflag", 1);
        QVERIFY(UserApiConfigs::saveConfigs(json(R"({"billflag":false})")));
        QVERIFY(!KV::containsKey("billflag"));
        // The fallback of -1 tells a stored 0 from a missing key; with 0 as fallback both would
        // pass.
        QCOMPARE(KV::getSysInt("u1_confu_billflag", -1), 0);
        QCOMPARE(UserApiConfigs::isBillFlagOpen(), false);

        // A leftover is honoured once and not carried to the user's key.
        KV::saveSysInt("billtimeon", 1);
        // This read deletes the leftover, so the second read below finds neither key and answers
        // the default, off.
        QCOMPARE(UserApiConfigs::isBillTimeOpen(), true);
        QVERIFY(!KV::containsKey("billtimeon"));
        QVERIFY(!KV::containsKey("u1_confu_billtimeon"));
        QCOMPARE(UserApiConfigs::isBillTimeOpen(), false);
    }

    void valueKindsAreKept()
    {
        signIn("u1");
        // The fraction and the list are refused, which makes the whole call answer false, yet the
        // other values of the same object are stored.
        QCOMPARE(UserApiConfigs::saveConfigs(json(
                     R"({"n":5,"t":"x","b":true,"o":{"k":1},"f":1.5,"l":[1],"big":1718000000123145678})")),
                 false);
        QCOMPARE(KV::getSysInt("u1_confu_n"), 5);
        QCOMPARE(KV::getSysString("u1_confu_t"), QStringLiteral("x"));
        QCOMPARE(KV::getSysInt("u1_confu_b"), 1);
        // Objects are kept as compact JSON text, without spaces.
        QCOMPARE(KV::getSysString("u1_confu_o"), QStringLiteral("{\"k\":1}"));
        // Lies above 2^53, where doubles of this size are 256 apart; a detour through double would
        // change the last digits.
        QCOMPARE(KV::getSysInt("u1_confu_big"), 1718000000123145678LL);
        QVERIFY(!KV::containsKey("u1_confu_f"));
        QVERIFY(!KV::containsKey("u1_confu_l"));

        // Null is a request to remove the key and counts as success, unlike a refused kind.
        QVERIFY(UserApiConfigs::_save("n", QJsonValue(QJsonValue::Null)));
        QVERIFY(!KV::containsKey("u1_confu_n"));
    }

    void cachedSwitches()
    {
        signIn("u1");
        QVERIFY(UserApiConfigs::saveConfigs(json(R"({"moneycolor":2,"thousands":1,"mcurrency":1})")));
        QCOMPARE(UserApiConfigs::getMoneyColorFlag(), false); // only 1 is true
        QCOMPARE(UserApiConfigs::isThousandsEnabled(), true);
        QCOMPARE(UserApiConfigs::isMultiCurrencyOpen(), true);
        // One reset for the batch, although it holds no base currency.
        QCOMPARE(m_currencyResets, 1);

        // The cache holds until sign-out, whatever the store says.
        KV::saveSysInt("u1_confu_thousands", 0);
        QCOMPARE(UserApiConfigs::isThousandsEnabled(), true);

        // Without the sign-out, the cached switches of u1 would be answered for u2 as well.
        UserApiConfigs::onLogout();
        signIn("u2");
        QCOMPARE(UserApiConfigs::getMoneyColorFlag(), true);
        QCOMPARE(UserApiConfigs::isThousandsEnabled(), false);
        QCOMPARE(UserApiConfigs::isMultiCurrencyOpen(), false);
    }

    void refusedSwitchDoesNotStopTheBatch()
    {
        signIn("u1");
        // A text for moneycolor and a boolean for thousands are refused, while asseton2 takes a
        // boolean and the unknown zzz is stored as it is. QJsonObject keeps its keys sorted, so in
        // a plain walk zzz comes after both refusals and shows that the rest is still handled.
        QCOMPARE(UserApiConfigs::saveConfigs(
                     json(R"({"asseton2":false,"moneycolor":"yes","thousands":true,"zzz":"kept"})")),
                 false);
        QVERIFY(!KV::containsKey("u1_confu_moneycolor"));
        QVERIFY(!KV::containsKey("u1_confu_thousands"));
        QCOMPARE(UserApiConfigs::isAssetOpen(), false);
        QCOMPARE(KV::getSysString("u1_confu_zzz"), QStringLiteral("kept"));
        QCOMPARE(UserApiConfigs::getMoneyColorFlag(), true);
    }

    void wrongKindReadsAsDefault()
    {
        signIn("u1");
        KV::saveSysString("u1_confu_asseton2", QStringLiteral("1"));
        // The number is not turned into the text "5"; a currency of the wrong kind counts as
        // missing and gives CNY.
        KV::saveSysInt("u1_confu_basecur", 5);
        QCOMPARE(UserApiConfigs::isAssetOpen(), true);
        QCOMPARE(UserApiConfigs::getBaseCurrency(), QStringLiteral("CNY"));
    }

    void baseCurrency()
    {
        signIn("u1");
        UserApiConfigs::updateBaseCurrency("USD");
        QCOMPARE(KV::getSysString("u1_confu_basecur"), QStringLiteral("USD"));
        QCOMPARE(m_currencyResets, 1);
        QCOMPARE(UserApiConfigs::getBaseCurrency(), QStringLiteral("USD"));

        // The same code again does not save.
        KV::removeSys("u1_confu_basecur");
        UserApiConfigs::updateBaseCurrency("USD");
        QVERIFY(!KV::containsKey("u1_confu_basecur"));
        QCOMPARE(m_currencyResets, 1);

        // Drops the cached USD, so that the next read takes EUR from the store.
        UserApiConfigs::onLogout();
        KV::saveSysString("u1_confu_basecur", QStringLiteral("EUR"));
        QCOMPARE(UserApiConfigs::getBaseCurrency(), QStringLiteral("EUR"));
        KV::saveSysString("u1_confu_basecur", QString());
        UserApiConfigs::onLogout();
        QCOMPARE(UserApiConfigs::getBaseCurrency(), QStringLiteral("CNY"));
    }

    void perUserScope()
    {
        UserApiConfigs::updateExpandSubList(false);
        // With nobody signed in, the key has no user id in front.
        QVERIFY(KV::containsKey("confu_expandsublist"));
        signIn("u7");
        // u7 does not inherit the value saved while signed out. No sign-out is needed in between,
        // so this switch is not held in a cache across users.
        QCOMPARE(UserApiConfigs::isExpandSubList(), true);
        UserApiConfigs::updateExpandSubList(false);
        QVERIFY(KV::containsKey("u7_confu_expandsublist"));
        QCOMPARE(UserApiConfigs::isExpandSubList(), false);
    }

    void deviceValues()
    {
        ApiConfigs::saveConfigs(json(R"({"app_beian":"ICP 1","crashkit_enable":false,"n":3,"o":{"a":"b"}})"));
        QCOMPARE(ApiConfigs::getAppBeiAn(), QStringLiteral("ICP 1"));
        // False is stored as 0; the fallback of -1 rules out a missing key.
        QCOMPARE(KV::getSysInt("apiconfa_crashkit_enable", -1), 0);
        QCOMPARE(ApiConfigs::isCrashKitEnabled(), false);
        QCOMPARE(KV::getSysInt("apiconfa_n"), 3);
        QCOMPARE(KV::getSysString("apiconfa_o"), QStringLiteral("{\"a\":\"b\"}"));
        ApiConfigs::updateCrashKit(true);
        QCOMPARE(ApiConfigs::isCrashKitEnabled(), true);

        // Device values follow the same rules as user values: fractions and lists are refused and
        // leave no key, null removes one.
        QCOMPARE(ApiConfigs::save("f", QJsonValue(2.5)), false);
        QCOMPARE(ApiConfigs::save("l", QJsonArray{1}), false);
        QVERIFY(!KV::containsKey("apiconfa_f"));
        QVERIFY(ApiConfigs::save("app_beian", QJsonValue(QJsonValue::Null)));
        QVERIFY(!KV::containsKey("apiconfa_app_beian"));

        ApiConfigs::save("sharebook_url", QStringLiteral("https://h.example.com/share"));
        QCOMPARE(ApiConfigs::getShareBookGuideUrl(), QStringLiteral("https://h.example.com/share"));
    }

    void vibrationIsReadOnce()
    {
        KV::saveUserBool("isVibrateOpen", true);
        QCOMPARE(LocalConfigs::isVibrateOn(), true);
        KV::saveUserBool("isVibrateOpen", false);
        // The first read is kept, so the changed store shows only after resetCaches().
        QCOMPARE(LocalConfigs::isVibrateOn(), true);
        LocalConfigs::resetCaches();
        QCOMPARE(LocalConfigs::isVibrateOn(), false);
    }
};

ZV_TEST_MAIN(TestUserApiConfigs)
#include "tst_user_api_configs.moc"
