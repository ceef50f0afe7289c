#include "i18n/message_lookup.h"
#include "i18n/message_registry.h"
#include "i18n/text_build_locations.h"
#include "i18n/text_catalog.h"

#include "support/test_main.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

using namespace zv;
using namespace Qt::StringLiterals;

namespace {

using Texts = QMap<QString, QString>;

/// Every text file of a language folder, merged. The build already refuses a
/// key defined twice, so a plain merge is enough here.
Texts readFolder(const QString& language, QString* error)
{
    Texts texts;
    const QDir dir(QStringLiteral(ZV_TEXT_SOURCE_DIR) + u'/' + language);
    for (const QString& name : dir.entryList({u"*.json"_s}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            *error = file.fileName() + u": "_s + file.errorString();
            return {};
        }
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            texts.insert(it.key(), it.value().toString());
    }
    return texts;
}

/// The keys of the two catalogue files of a language.
QSet<QString> catalogueKeys(const QString& language)
{
    QSet<QString> keys;
    for (const QString& name : {u"catalogue_a.json"_s, u"catalogue_b.json"_s}) {
        QFile file(QStringLiteral(ZV_TEXT_SOURCE_DIR) + u'/' + language + u'/' + name);
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
            for (auto it = object.constBegin(); it != object.constEnd(); ++it)
                keys.insert(it.key());
        }
    }
    return keys;
}

bool hasCatalogue()
{
    for (const char* path :
         {"/en/catalogue_a.json", "/en/catalogue_b.json", "/zh/catalogue_a.json", "/zh/catalogue_b.json"}) {
        if (!QFile::exists(QStringLiteral(ZV_TEXT_SOURCE_DIR) + QLatin1StringView(path)))
            return false;
    }
    return true;
}

// The keys the Chinese table does not hold: Chinese readers get their English text.
const QSet<QString> kNotInChinese{u"repeattask_repeat_error"_s, u"repeattask_transefer_fee_hint"_s,
                                  u"search_page_count_prefix"_s};

// Fragments that one language's sentence does not need.
const QSet<QString> kEmptyInEnglish{u"account_pay_date_fix_prefix"_s,
                                    u"account_pay_date_fix_suffix"_s,
                                    u"baoxiao_has_done"_s,
                                    u"bill_image_count_suffix"_s,
                                    u"budget_title_annual"_s,
                                    u"category_delete_option_with_category_suffix2"_s,
                                    u"common_gong2"_s,
                                    u"common_month"_s,
                                    u"common_year"_s,
                                    u"currency_convert_to_base"_s,
                                    u"date_prefix"_s,
                                    u"no_bill_data_this_year_suffix"_s,
                                    u"repeat_task_value_format_day"_s,
                                    u"repeat_task_value_format_month"_s,
                                    u"repeattask_end_by_date_suffix"_s,
                                    u"repeattast_next_time_suffix"_s};
const QSet<QString> kEmptyInChinese{u"asset_pay_day_x_prefix"_s, u"common_money_space"_s,
                                    u"repeattast_next_time_prefix"_s};

/// The string literals of one source line that hold Chinese, outside comments.
/// Good enough for this code base's style: no raw strings span lines with
/// Chinese in them, and block comments start their lines with "*" or "/*".
QStringList chineseLiterals(const QString& line)
{
    static const QRegularExpression cjk(u"[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"_s);
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(u"//"_s) || trimmed.startsWith(u'*') || trimmed.startsWith(u"/*"_s))
        return {};
    QStringList out;
    QString current;
    bool inString = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (inString) {
            if (c == u'\\' && i + 1 < line.size()) {
                current += c;
                current += line.at(++i);
            } else if (c == u'"') {
                inString = false;
                if (current.contains(cjk))
                    out << current;
            } else {
                current += c;
            }
        } else if (c == u'"') {
            inString = true;
            current.clear();
        } else if (c == u'\'' && i + 2 < line.size()) {
            // A character literal such as '"' is no string.
            i += line.at(i + 1) == u'\\' ? 3 : 2;
        } else if (c == u'/' && i + 1 < line.size() && line.at(i + 1) == u'/') {
            break;
        }
    }
    return out;
}

/// Literals that are no user texts: the Chinese forms of date patterns, picked
/// by language beside their English ones.
bool isDatePattern(const QString& literal)
{
    static const QRegularExpression pattern(u"^[yMdHhms年月日 .:/-]+$"_s);
    return pattern.match(literal).hasMatch();
}

} // namespace

/// Checks the text files against the rules the screens rely on. The rules
/// hold for whatever files exist; the full key counts are checked once the
/// whole catalogue is in place.
class TestTextFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyChineseKeyHasEnglish();
    void chineseLacksExactlyTheEnglishOnlyKeys();
    void emptyTextsAreExactlyTheNamedFragments();
    void textsSharedByBothLanguages();
    void shippedTablesMatchTheFiles();
    void fullCatalogueCounts();
    void sourcesHoldNoChineseOnlyTexts();
    void sourceScannerFindsLiterals_data();
    void sourceScannerFindsLiterals();

private:
    Texts m_en;
    Texts m_zh;
};

void TestTextFiles::initTestCase()
{
    QString error;
    m_en = readFolder(u"en"_s, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    m_zh = readFolder(u"zh"_s, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!m_en.isEmpty());
}

void TestTextFiles::everyChineseKeyHasEnglish()
{
    for (auto it = m_zh.constBegin(); it != m_zh.constEnd(); ++it)
        QVERIFY2(m_en.contains(it.key()), qPrintable(it.key()));
}

void TestTextFiles::chineseLacksExactlyTheEnglishOnlyKeys()
{
    for (auto it = m_en.constBegin(); it != m_en.constEnd(); ++it) {
        const bool inChinese = m_zh.contains(it.key());
        QVERIFY2(inChinese != kNotInChinese.contains(it.key()),
                 qPrintable(it.key() + (inChinese ? u" must not be in Chinese"_s : u" lacks Chinese"_s)));
    }
}

void TestTextFiles::emptyTextsAreExactlyTheNamedFragments()
{
    for (auto it = m_en.constBegin(); it != m_en.constEnd(); ++it)
        QVERIFY2(it->isEmpty() == kEmptyInEnglish.contains(it.key()), qPrintable(u"en: "_s + it.key()));
    for (auto it = m_zh.constBegin(); it != m_zh.constEnd(); ++it)
        QVERIFY2(it->isEmpty() == kEmptyInChinese.contains(it.key()), qPrintable(u"zh: "_s + it.key()));
}

void TestTextFiles::textsSharedByBothLanguages()
{
    const QMap<QString, QString> same{{u"app_name"_s, u"Zelvik"_s},
                                      {u"common_colon"_s, u": "_s},
                                      {u"cross_platform_apple"_s, u"iPhone/iPad"_s},
                                      {u"proxy_protocol_http"_s, u"HTTP"_s},
                                      {u"status_none"_s, u"--"_s}};
    QVERIFY(m_en.contains(u"app_name"_s));
    for (auto it = same.constBegin(); it != same.constEnd(); ++it) {
        if (!m_en.contains(it.key()))
            continue;
        QCOMPARE(m_en.value(it.key()), it.value());
        QCOMPARE(m_zh.value(it.key()), it.value());
    }
}

void TestTextFiles::shippedTablesMatchTheFiles()
{
    // The accessor's built-in defaults are the English files, key for key.
    QCOMPARE(TextCatalog::count(), m_en.size());
    for (qsizetype id = 0; id < TextCatalog::count(); ++id) {
        const QString key = TextCatalog::key(id).toString();
        QCOMPARE(TextCatalog::english(id), m_en.value(key));
    }
    const MessageLookup* en = MessageRegistry::findExact(u"en"_s);
    const MessageLookup* zh = MessageRegistry::findExact(u"zh"_s);
    QVERIFY(en && zh);
    QCOMPARE(en->size(), m_en.size());
    QCOMPARE(zh->size(), m_zh.size());
    for (qsizetype id = 0; id < TextCatalog::count(); ++id) {
        const QString key = TextCatalog::key(id).toString();
        QVERIFY2(en->find(id) && *en->find(id) == m_en.value(key), qPrintable(key));
        if (m_zh.contains(key))
            QVERIFY2(zh->find(id) && *zh->find(id) == m_zh.value(key), qPrintable(key));
        else
            QVERIFY2(!zh->find(id), qPrintable(key));
    }
}

void TestTextFiles::fullCatalogueCounts()
{
    QVERIFY(hasCatalogue());
    // The catalogue files alone: the files of later features add keys of their own.
    QCOMPARE(catalogueKeys(u"en"_s).size(), 1502);
    QCOMPARE(catalogueKeys(u"zh"_s).size(), 1499);
}

/// Every user text goes through the catalogue: a Chinese literal in the
/// sources would show Chinese to an English reader.
void TestTextFiles::sourcesHoldNoChineseOnlyTexts()
{
    QDir src(QStringLiteral(ZV_TEXT_SOURCE_DIR));
    QVERIFY(src.cd(u"../.."_s));
    QStringList found;
    QDirIterator it(src.path(), {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        ++files;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (qsizetype n = 0; n < lines.size(); ++n) {
            for (const QString& literal : chineseLiterals(lines.at(n))) {
                if (!isDatePattern(literal))
                    found << src.relativeFilePath(path) + u':' + QString::number(n + 1) + u": "_s + literal;
            }
        }
    }
    QVERIFY(files > 100);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

/// The scanner itself: literals in code are found, comments and date
/// patterns are not.
void TestTextFiles::sourceScannerFindsLiterals_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("literals");
    QTest::newRow("toast") << u"    toast(QStringLiteral(\"记录成功\"));"_s << QStringList{u"记录成功"_s};
    QTest::newRow("two") << u"f(\"一\", \"x\", \"二\");"_s << QStringList{u"一"_s, u"二"_s};
    QTest::newRow("escaped quote") << u"f(\"a\\\"b\", \"三\");"_s << QStringList{u"三"_s};
    QTest::newRow("char literal") << u"c == '\"' ? \"四\" : x"_s << QStringList{u"四"_s};
    QTest::newRow("doc comment") << u"/// \"今天\" or \"昨天\""_s << QStringList{};
    QTest::newRow("trailing comment") << u"x = 1; // \"今天\""_s << QStringList{};
    QTest::newRow("punctuation only") << u"f(\"，\");"_s << QStringList{u"，"_s};
    QTest::newRow("latin") << u"f(\"Today\");"_s << QStringList{};
}

void TestTextFiles::sourceScannerFindsLiterals()
{
    QFETCH(QString, line);
    QFETCH(QStringList, literals);
    QCOMPARE(chineseLiterals(line), literals);
    QVERIFY(isDatePattern(u"yyyy年M月"_s));
    QVERIFY(!isDatePattern(u"今天"_s));
}

ZV_TEST_MAIN(TestTextFiles)
#include "tst_text_files.moc"
