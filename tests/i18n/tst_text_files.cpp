#include "i18n/message_lookup.h"
#include "i18n/message_registry.h"
#include "i18n/text_build_locations.h"
#include "i18n/text_catalog.h"

#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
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
    QCOMPARE(catalogueKeys(u"en"_s).size(), 1500);
    QCOMPARE(catalogueKeys(u"zh"_s).size(), 1497);
}

ZV_TEST_MAIN(TestTextFiles)
#include "tst_text_files.moc"
