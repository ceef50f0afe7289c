/*
 * Checks how the start language is chosen, how locale names are normalized and which text the
 * getters return once a language is loaded. The name and start-language cases pass their inputs as
 * arguments, while the later ones call S::load and then read the getters, the registry's current
 * table and the change signal. That state is shared by the whole process, so init() resets the
 * registry before each run, and a case that needs a language has to load it itself. Data functions
 * supply the rows, and the function of the same name without the suffix runs once per row.
 */
#include "i18n/app_locale.h"
#include "i18n/app_localization_delegate.h"
#include "i18n/language_notifier.h"
#include "i18n/locale_names.h"
#include "i18n/message_lookup.h"
#include "i18n/message_registry.h"
#include "i18n/qt_translations.h"
#include "i18n/s.h"
#include "i18n/text_catalog.h"

#include "support/test_main.h"

#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QSignalSpy>

using namespace zv;
using namespace Qt::StringLiterals;

// Registers AppLocale with the meta-type system in which test data columns store their values. The
// macro specializes a Qt template, so it has to stay at global scope with the qualified name.
Q_DECLARE_METATYPE(zv::AppLocale)

class TestTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and again before every data row.
    // beforeAnyLoadGettersAnswerEnglish depends on it: the functions before it have already set a
    // default locale.
    void init() { MessageRegistry::resetForTest(); }

    void startLanguage_data();
    void startLanguage();
    void isSupported_data();
    void isSupported();

    void localeName_data();
    void localeName();
    void canonicalized_data();
    void canonicalized();
    void shortName_data();
    void shortName();

    void registerName_data();
    void registerName();
    void registeringTwiceChangesNothing();

    void beforeAnyLoadGettersAnswerEnglish();
    void textsByLanguage_data();
    void textsByLanguage();
    void unsupportedLanguageAnswersEnglish();
    void accessorFollowsLanguageSwitch();
    void loadSetsDefaultLocale();
    void byKey();
    void tableParsesOnlyTexts();
    void qtCatalogue();
};

// A saved code wins over the system locale. Without one, the system locale is taken if its
// language is English or Chinese, country included (en_GB stays en_GB); otherwise the answer is
// plain "en", so fr_FR gives "en".
void TestTexts::startLanguage_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QLocale>("system");
    QTest::addColumn<QString>("expected");

    QTest::newRow("french system -> English") << QString() << QLocale(u"fr_FR") << "en";
    QTest::newRow("british English system") << QString() << QLocale(u"en_GB") << "en_GB";
    QTest::newRow("Taiwan Chinese system") << QString() << QLocale(u"zh_TW") << "zh_TW";
    QTest::newRow("mainland Chinese system") << QString() << QLocale(u"zh_CN") << "zh_CN";
    // The C locale takes the same fallback as French. Its own name would be "C", as the last row
    // of localeName_data() shows, and must not come out here.
    QTest::newRow("C locale of a fresh install -> English") << QString() << QLocale::c() << "en";
    QTest::newRow("C.UTF-8 -> English") << QString() << QLocale(u"C.UTF-8") << "en";
    QTest::newRow("POSIX -> English") << QString() << QLocale(u"POSIX") << "en";
    QTest::newRow("saved en beats Chinese system") << "en" << QLocale(u"zh_CN") << "en";
    // The saved code is used as it stands: "zh" does not borrow the country US from the system
    // locale.
    QTest::newRow("saved zh beats English system") << "zh" << QLocale(u"en_US") << "zh";
    // An empty, non-null string has to behave like the null one in the rows above, so the system's
    // en_US decides.
    QTest::newRow("saved empty counts as unset") << "" << QLocale(u"en_US") << "en_US";
}

// Both inputs are arguments, so the result does not depend on the machine's own settings.
// Comparing name() checks language and country in one go.
void TestTexts::startLanguage()
{
    QFETCH(QString, saved);
    QFETCH(QLocale, system);
    QFETCH(QString, expected);
    QCOMPARE(AppLocalizationDelegate::loadInitLocale(saved, system).name(), expected);
}

// Language alone decides: adding GB, TW or the script Hant changes nothing. A default-constructed
// locale has no language and is refused.
void TestTexts::isSupported_data()
{
    QTest::addColumn<AppLocale>("locale");
    QTest::addColumn<bool>("supported");
    QTest::newRow("en") << AppLocale(u"en"_s) << true;
    QTest::newRow("en_GB") << AppLocale(u"en"_s, u"GB"_s) << true;
    QTest::newRow("zh_TW") << AppLocale(u"zh"_s, u"TW"_s) << true;
    QTest::newRow("zh_Hant") << AppLocale(u"zh"_s, std::nullopt, u"Hant"_s) << true;
    QTest::newRow("fr") << AppLocale(u"fr"_s, u"FR"_s) << false;
    QTest::newRow("empty") << AppLocale() << false;
}

void TestTexts::isSupported()
{
    QFETCH(AppLocale, locale);
    QFETCH(bool, supported);
    QCOMPARE(AppLocalizationDelegate::isSupported(locale), supported);
}

// The parts are joined by underscores in the order language, script, country, and a part that is
// not set leaves no gap.
void TestTexts::localeName_data()
{
    QTest::addColumn<AppLocale>("locale");
    QTest::addColumn<QString>("name");
    QTest::newRow("zh CN") << AppLocale(u"zh"_s, u"CN"_s) << "zh_CN";
    QTest::newRow("zh, empty country") << AppLocale(u"zh"_s, u""_s) << "zh";
    QTest::newRow("zh, no country") << AppLocale(u"zh"_s) << "zh";
    QTest::newRow("script and country") << AppLocale(u"zh"_s, u"CN"_s, u"Hans"_s) << "zh_Hans_CN";
    QTest::newRow("script, no country") << AppLocale(u"zh"_s, std::nullopt, u"Hant"_s) << "zh_Hant";
    // An empty country is not the same as a missing one: it ends the name right after the
    // language, so the script Hant is lost, while std::nullopt in the row above keeps it.
    QTest::newRow("script, empty country") << AppLocale(u"zh"_s, u""_s, u"Hant"_s) << "zh";
    // The script is not taken over from QLocale, or the name would be zh_Hant_TW.
    QTest::newRow("from QLocale zh_TW") << AppLocale::fromQLocale(QLocale(u"zh_TW")) << "zh_TW";
    QTest::newRow("from C locale") << AppLocale::fromQLocale(QLocale::c()) << "C";
}

void TestTexts::localeName()
{
    QFETCH(AppLocale, locale);
    QFETCH(QString, name);
    QCOMPARE(locale.name(), name);
}

// Except for "C", names of up to four characters pass unchanged, even with a hyphen as in "en-u".
// In longer ones a hyphen after the language becomes an underscore and a two-letter region is
// upper-cased: "en-us" gives "en_US".
void TestTexts::canonicalized_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("C") << "C"
                       << "en_ISO";
    QTest::newRow("short stays") << "zh"
                                 << "zh";
    QTest::newRow("four chars stay") << "en-u"
                                     << "en-u";
    QTest::newRow("en-us") << "en-us"
                           << "en_US";
    QTest::newRow("zh_cn") << "zh_cn"
                           << "zh_CN";
    QTest::newRow("script kept") << "zh_Hans_CN"
                                 << "zh_Hans_CN";
    // The separator may stand after three letters as well as after two; looking at the third
    // character alone would miss this one.
    QTest::newRow("three-letter language") << "fil-ph"
                                           << "fil_PH";
    // The hyphen is still replaced, but the four-letter tail keeps its case, unlike "us" or "ph".
    QTest::newRow("long region not upper-cased") << "zh-hant"
                                                 << "zh_hant";
    QTest::newRow("no separator") << "english"
                                  << "english";
}

void TestTexts::canonicalized()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(LocaleNames::canonicalized(name), expected);
}

// The result is the lower-cased language in front of the separator. A two-letter name such as "ZH"
// is lower-cased too, but a single character or a long name without a separator comes back
// untouched, capitals included.
void TestTexts::shortName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zh_CN") << "zh_CN"
                           << "zh";
    QTest::newRow("ZH") << "ZH"
                        << "zh";
    QTest::newRow("EN-us") << "EN-us"
                           << "en";
    QTest::newRow("fil_PH") << "fil_PH"
                            << "fil";
    QTest::newRow("long without separator") << "English"
                                            << "English";
    QTest::newRow("one char") << "C"
                              << "C";
    // A special case: "English" has seven letters and no separator as well, yet is returned whole.
    QTest::newRow("invalid") << "invalid"
                             << "in";
}

void TestTexts::shortName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(LocaleNames::shortName(name), expected);
}

// A name resolves if it or its language has a table, so zh_Hant_TW ends at the table "zh" and
// en-us at "en".
void TestTexts::registerName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("resolves");
    QTest::addColumn<QString>("tableLocale"); // the table a lookup under this name finds
    QTest::newRow("zh_CN") << "zh_CN" << true << "zh";
    QTest::newRow("zh_Hant_TW") << "zh_Hant_TW" << true << "zh";
    QTest::newRow("ZH") << "ZH" << true << "zh";
    QTest::newRow("en-us") << "en-us" << true << "en";
    QTest::newRow("en") << "en" << true << "en";
    QTest::newRow("fr") << "fr" << false << QString();
    // The bare name "C" has no table. S::load succeeds for the C locale because it canonicalizes
    // the name first.
    QTest::newRow("C") << "C" << false << QString();
}

// Two steps are needed: initializeMessages() registers the table, and setDefaultLocale() chooses
// the name under which currentTable() looks. A null table is turned into an empty string, so that
// the failing rows can be compared without dereferencing it.
void TestTexts::registerName()
{
    QFETCH(QString, name);
    QFETCH(bool, resolves);
    QFETCH(QString, tableLocale);

    QCOMPARE(MessageRegistry::initializeMessages(name), resolves);
    MessageRegistry::setDefaultLocale(name);
    const MessageLookup* table = MessageRegistry::currentTable();
    QCOMPARE(table ? table->localeName() : QString(), tableLocale);
}

// Compares addresses, not contents, so building a second, equal table would fail. The repeated
// registration still has to report success.
void TestTexts::registeringTwiceChangesNothing()
{
    QVERIFY(MessageRegistry::initializeMessages(u"zh"_s));
    MessageRegistry::setDefaultLocale(u"zh"_s);
    const MessageLookup* first = MessageRegistry::currentTable();
    QVERIFY(first);
    QVERIFY(MessageRegistry::initializeMessages(u"zh"_s));
    QCOMPARE(MessageRegistry::currentTable(), first);
    // Built once for the process: the same object after a reset.
    QCOMPARE(MessageRegistry::findExact(u"zh"_s), first);
    // findExact() does not fall back to the language, unlike the lookup behind currentTable(),
    // which serves zh_CN from "zh".
    QCOMPARE(MessageRegistry::findExact(u"zh_CN"_s), nullptr);
}

// With no table loaded the getters still answer. The empty prefix is the English text here; the
// Chinese one would be 每月.
void TestTexts::beforeAnyLoadGettersAnswerEnglish()
{
    QCOMPARE(S::localeName(), QString());
    QCOMPARE(S::common_cancel(), u"Cancel"_s);
    QCOMPARE(S::account_pay_date_fix_prefix(), QString());
}

// Both Chinese rows expect the same simplified texts, since zh_CN and zh_TW share one table. Each
// language has an empty text where the other has none: Chinese for the money space, English for
// the prefix.
void TestTexts::textsByLanguage_data()
{
    QTest::addColumn<AppLocale>("locale");
    QTest::addColumn<QString>("moneySpace");
    QTest::addColumn<QString>("fixPrefix");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("sunday");

    QTest::newRow("zh_CN") << AppLocale(u"zh"_s, u"CN"_s) << "" << u"每月"_s << u"取消"_s << u"周日"_s;
    QTest::newRow("zh_TW") << AppLocale::fromQLocale(QLocale(u"zh_TW")) << "" << u"每月"_s << u"取消"_s
                           << u"周日"_s;
    QTest::newRow("en") << AppLocale(u"en"_s) << " "
                        << ""
                        << "Cancel"
                        << "Sun";
    QTest::newRow("en_GB") << AppLocale(u"en"_s, u"GB"_s) << " "
                           << ""
                           << "Cancel"
                           << "Sun";
}

void TestTexts::textsByLanguage()
{
    QFETCH(AppLocale, locale);
    QFETCH(QString, moneySpace);
    QFETCH(QString, fixPrefix);
    QFETCH(QString, cancel);
    QFETCH(QString, sunday);

    QVERIFY(S::load(locale));
    // Empty texts are answers in their own right, not a reason to fall back.
    QCOMPARE(S::common_money_space(), moneySpace);
    QCOMPARE(S::account_pay_date_fix_prefix(), fixPrefix);
    QCOMPARE(S::common_cancel(), cancel);
    QCOMPARE(S::week_sunday(), sunday);
    QCOMPARE(S::app_name(), u"Zelvik"_s);
    // The Chinese table lacks this key: Chinese readers get the English text.
    QCOMPARE(S::repeattask_repeat_error(), u"Please select a recurring cycle"_s);
    QCOMPARE(S::common_colon(), u": "_s);
}

// Chinese is loaded first, so that leftovers would show: had the failed load kept the old table,
// common_cancel() would answer 取消. The load returns false but still switches the name to fr_FR and
// leaves no current table.
void TestTexts::unsupportedLanguageAnswersEnglish()
{
    QVERIFY(S::load(AppLocale(u"zh"_s)));
    QVERIFY(!S::load(AppLocale(u"fr"_s, u"FR"_s)));
    QCOMPARE(S::localeName(), u"fr_FR"_s);
    QCOMPARE(S::common_cancel(), u"Cancel"_s);
    QCOMPARE(S::common_money_space(), u" "_s);
    QCOMPARE(MessageRegistry::currentTable(), nullptr);
}

void TestTexts::accessorFollowsLanguageSwitch()
{
    // The spy has to be attached before the first load, or that signal would be missed and the
    // counts below would be one short.
    QSignalSpy spy(&LanguageNotifier::instance(), &LanguageNotifier::languageChanged);
    S::load(AppLocale(u"zh"_s, u"CN"_s));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), u"zh_CN"_s);
    QCOMPARE(S::spend(), u"支出"_s);

    // A receiver reads the new language inside its slot.
    QString readInSlot;
    const auto connection =
        QObject::connect(&LanguageNotifier::instance(), &LanguageNotifier::languageChanged,
                         [&readInSlot] { readInSlot = S::spend(); });
    S::load(AppLocale(u"en"_s));
    // The lambda holds a reference to a local variable, so it must be disconnected before the
    // function ends; a later load would otherwise write to a dead variable.
    QObject::disconnect(connection);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toString(), u"en"_s);
    QCOMPARE(readInSlot, u"Expense"_s);
    QCOMPARE(S::spend(), u"Expense"_s);

    // Loading the same language again is no change; switching back reuses the table.
    const MessageLookup* zh = MessageRegistry::findExact(u"zh"_s);
    S::load(AppLocale(u"en"_s));
    QCOMPARE(spy.count(), 2);
    S::load(AppLocale(u"zh"_s, u"CN"_s));
    QCOMPARE(spy.count(), 3);
    QCOMPARE(MessageRegistry::currentTable(), zh);
    QCOMPARE(S::spend(), u"支出"_s);
}

void TestTexts::loadSetsDefaultLocale()
{
    S::load(AppLocale(u"zh"_s, u"CN"_s));
    QCOMPARE(QLocale().name(), u"zh_CN"_s);
    S::load(AppLocale(u"en"_s, u"GB"_s));
    QCOMPARE(QLocale().name(), u"en_GB"_s);
    // The C locale canonicalizes to en_ISO, which finds the English table.
    QVERIFY(S::load(AppLocale::fromQLocale(QLocale::c())));
    QCOMPARE(S::localeName(), u"en_ISO"_s);
    // Just the language is compared, not the full name as above, because ISO is not a country
    // code.
    QCOMPARE(QLocale().language(), QLocale::English);
    QCOMPARE(MessageRegistry::currentTable()->localeName(), u"en"_s);
    // The default locale belongs to the whole process, so en_ISO must not stay in force for the
    // functions that follow.
    QLocale::setDefault(QLocale::c());
}

void TestTexts::byKey()
{
    S::load(AppLocale(u"zh"_s));
    QCOMPARE(S::byKey(u"spend"), u"支出"_s);
    QCOMPARE(S::byKey(u"common_money_space"), QString());
    QCOMPARE(S::byKey(u"repeattask_repeat_error"), u"Please select a recurring cycle"_s);
    // isNull() is used because QCOMPARE treats null and empty strings as equal. Null means that
    // the key is unknown, whereas common_money_space is a known key with an empty text.
    QVERIFY(S::byKey(u"no_such_key").isNull());
    QVERIFY(S::byKey(u"").isNull());
}

// One value that is not a string rejects the whole table, and the error names its key. The top
// level must be an object, so a list fails just as broken JSON does.
void TestTexts::tableParsesOnlyTexts()
{
    QString error;
    QVERIFY(!MessageLookup::fromJson(u"zh"_s, R"({"spend": 1})", &error));
    QVERIFY2(error.contains(u"spend"), qPrintable(error));
    QVERIFY(!MessageLookup::fromJson(u"zh"_s, "[]", &error));
    QVERIFY(!MessageLookup::fromJson(u"zh"_s, "{", &error));

    // Of the three keys the unknown one is dropped without an error and the empty text is kept,
    // which leaves a size of 2.
    const auto table =
        MessageLookup::fromJson(u"zh"_s, R"({"spend": "S", "unknown_key": "x", "income": ""})");
    QVERIFY(table);
    QCOMPARE(table->size(), 2);
    QCOMPARE(*table->find(TextCatalog::indexOf(u"spend")), u"S"_s);
    // find() returns a pointer so that an empty text (income) can be told from a missing one
    // (refund, nullptr). The index -1 also gives nullptr instead of reading outside the table.
    QCOMPARE(*table->find(TextCatalog::indexOf(u"income")), QString());
    QCOMPARE(table->find(TextCatalog::indexOf(u"refund")), nullptr);
    QCOMPARE(table->find(-1), nullptr);
}

// Traditional Chinese shares the simplified catalogue, in line with the single Chinese table. An
// empty name means that no catalogue is needed or offered.
void TestTexts::qtCatalogue()
{
    QCOMPARE(QtTranslations::catalogueFor(u"zh_CN"_s), u"qtbase_zh_CN"_s);
    QCOMPARE(QtTranslations::catalogueFor(u"zh_TW"_s), u"qtbase_zh_CN"_s);
    QCOMPARE(QtTranslations::catalogueFor(u"en"_s), QString());
    QCOMPARE(QtTranslations::catalogueFor(u"fr_FR"_s), QString());

    // Debian installs Qt's translations; without them the dialogs stay English.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_zh_CN.qm"_s))
        QSKIP("Qt's translations are not installed");
    QVERIFY(QtTranslations::install(u"zh_CN"_s));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"取消"_s);
    // English has no catalogue, yet installing it has to succeed and take the Chinese one away;
    // otherwise the next line would still read 取消.
    QVERIFY(QtTranslations::install(u"en"_s));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel"_s);
}

// A Q_OBJECT class declared in a .cpp file needs its generated moc code included at the end, or
// linking fails.
ZV_TEST_MAIN(TestTexts)
#include "tst_texts.moc"
