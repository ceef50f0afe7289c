// Checks the data files of text catalogue A (keys from "a11_" to "hint_")
// directly, without the text accessor: the files parse, hold every key in
// both languages, and the sentences that screens build from fragment texts
// read right in English and in Chinese.

#include "i18n/text_build_locations.h"
#include "support/test_main.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr qsizetype kCatalogueKeyCount = 775;

QString catalogueDir()
{
    // The test reads the files where they live in the source tree, so it
    // checks exactly what the generator of the text tables will read.
    return QStringLiteral(ZV_TEXT_SOURCE_DIR);
}

QString cataloguePath(const QString& language)
{
    return catalogueDir() + QLatin1Char('/') + language + QStringLiteral("/catalogue_a.json");
}

QByteArray readCatalogueBytes(const QString& language)
{
    QFile file(cataloguePath(language));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QJsonObject readCatalogue(const QString& language)
{
    return QJsonDocument::fromJson(readCatalogueBytes(language)).object();
}

// The counted nouns ("1 bill", "2 bills") live in their own file; the joins
// that end in one read them beside the catalogue's fragments.
QJsonObject withCounts(QJsonObject texts, const QString& language)
{
    QFile file(catalogueDir() + QLatin1Char('/') + language + QStringLiteral("/counts.json"));
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonObject counts = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
            texts.insert(it.key(), it.value());
    }
    return texts;
}

// A join part is either a text key (written "@key") or a literal value such
// as a number or a separator that the screen puts between the fragments.
QString join(const QJsonObject& texts, const QStringList& parts)
{
    QString out;
    for (const QString& part : parts) {
        if (part.startsWith(QLatin1Char('@'))) {
            const QString key = part.mid(1);
            if (!texts.contains(key))
                return QStringLiteral("<missing %1>").arg(key);
            out += texts.value(key).toString();
        } else {
            out += part;
        }
    }
    return out;
}

} // namespace

class TestCatalogueA : public QObject
{
    Q_OBJECT

private:
    QJsonObject m_en;
    QJsonObject m_zh;

    const QJsonObject& texts(const QString& language) const
    {
        return language == QLatin1String("zh") ? m_zh : m_en;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_en = readCatalogue(QStringLiteral("en"));
        m_zh = readCatalogue(QStringLiteral("zh"));
    }

    void fileIsWellFormed_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("zh") << QStringLiteral("zh");
    }

    void fileIsWellFormed()
    {
        QFETCH(QString, language);
        const QByteArray bytes = readCatalogueBytes(language);
        QVERIFY2(!bytes.isEmpty(), qPrintable(cataloguePath(language)));

        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(doc.isObject());

        const QJsonObject object = doc.object();
        QCOMPARE(object.size(), kCatalogueKeyCount);
        static const QRegularExpression keyPattern(QStringLiteral("^[a-z0-9]+(_[a-z0-9]*)*$"));
        for (auto it = object.begin(); it != object.end(); ++it) {
            QVERIFY2(keyPattern.match(it.key()).hasMatch(), qPrintable(it.key()));
            QVERIFY2(it.value().isString(), qPrintable(it.key()));
        }

        // A JSON object may not repeat a key, and the file lists its keys in
        // ascending order: read them in file order from the top-level lines.
        static const QRegularExpression lineKey(QStringLiteral("^  \"([a-z0-9_]+)\": "),
                                                QRegularExpression::MultilineOption);
        QStringList inFileOrder;
        for (auto it = lineKey.globalMatch(QString::fromUtf8(bytes)); it.hasNext();)
            inFileOrder << it.next().captured(1);
        QCOMPARE(inFileOrder.size(), kCatalogueKeyCount);
        QStringList sorted = inFileOrder;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        QCOMPARE(inFileOrder, sorted);
    }

    void bothLanguagesHoldTheSameKeys()
    {
        // No key of this catalogue is absent from the Chinese table.
        QCOMPARE(m_zh.keys(), m_en.keys());
    }

    void fixedTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        QTest::newRow("en app name") << "en"
                                     << "app_name"
                                     << "Zelvik";
        QTest::newRow("zh app name") << "zh"
                                     << "app_name"
                                     << "Zelvik";
        QTest::newRow("en colon") << "en"
                                  << "common_colon"
                                  << ": ";
        QTest::newRow("zh colon") << "zh"
                                  << "common_colon"
                                  << ": ";
        QTest::newRow("en money space") << "en"
                                        << "common_money_space"
                                        << " ";
        QTest::newRow("zh money space") << "zh"
                                        << "common_money_space"
                                        << "";
        QTest::newRow("en warning") << "en"
                                    << "common_warning"
                                    << "Warning";
        // The Chinese warning title starts with the invisible variation
        // selector U+FE0F.
        QTest::newRow("zh warning") << "zh"
                                    << "common_warning" << QStringLiteral(u"\uFE0F警告");
        QTest::newRow("en reimbursement word") << "en"
                                               << "baoxiao"
                                               << "Reimb.";
        QTest::newRow("zh reimbursement word") << "zh"
                                               << "baoxiao" << QStringLiteral(u"报销");
        QTest::newRow("en comma") << "en"
                                  << "common_comma"
                                  << ", ";
        QTest::newRow("zh comma") << "zh"
                                  << "common_comma" << QStringLiteral(u"，");

        // Fragments that one language needs and the other leaves empty.
        const char* emptyInEnglish[] = {"account_pay_date_fix_prefix",
                                        "account_pay_date_fix_suffix",
                                        "baoxiao_has_done",
                                        "bill_image_count_suffix",
                                        "category_delete_option_with_category_suffix2",
                                        "common_gong2",
                                        "common_month",
                                        "common_year",
                                        "currency_convert_to_base",
                                        "date_prefix"};
        for (const char* key : emptyInEnglish)
            QTest::addRow("en empty %s", key) << "en" << key << "";
        QTest::newRow("zh empty asset_pay_day_x_prefix") << "zh"
                                                         << "asset_pay_day_x_prefix"
                                                         << "";
    }

    void fixedTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QVERIFY2(texts(language).contains(key), qPrintable(key));
        QCOMPARE(texts(language).value(key).toString(), expected);
    }

    void chineseWarningStartsWithVariationSelector()
    {
        const QString warning = m_zh.value(QStringLiteral("common_warning")).toString();
        QVERIFY(!warning.isEmpty());
        QCOMPARE(warning.at(0).unicode(), char16_t(0xFE0F));
    }

    void joins_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("expected");

        auto row = [](const char* name, const char* language, const QStringList& parts,
                      const QString& expected) {
            QTest::newRow(name) << QString::fromLatin1(language) << parts << expected;
        };

        // Fixed monthly repayment day 5.
        const QStringList fixDay{"@account_pay_date_fix_prefix", "05", "@account_pay_date_fix_suffix"};
        row("zh fixed repayment day", "zh", fixDay, QStringLiteral(u"每月05日"));
        row("en fixed repayment day", "en", fixDay, "05");

        // Repayment 20 days after the statement date.
        const QStringList xDays{"@account_pay_date_xdays_prefix", "20", "@account_pay_date_xdays_suffix"};
        row("zh repayment days after statement", "zh", xDays, QStringLiteral(u"出账日后20天"));
        row("en repayment days after statement", "en", xDays, "After 20 days from billing date");

        // Statement-dates line of the grace-period list (statement day 05, repayment day 25).
        const QStringList dates{"@account_state_date_short", "@common_money_space", "05", " ",
                                "@account_pay_date_short",   "@common_money_space", "25"};
        row("zh statement dates", "zh", dates, QStringLiteral(u"出账日05 还款日25"));
        row("en statement dates", "en", dates, "Statement 05 Repayment 25");

        // Name longer than the limit of 30: the fragments join with nothing between.
        const QStringList nameLimit{"@alert_name_to_large_x_prefix", "30", "@alert_name_to_large_x_suffix"};
        row("zh name limit", "zh", nameLimit, QStringLiteral(u"名称不能超过30个字符"));
        row("en name limit", "en", nameLimit, "Name cannot exceed30characters");

        // Credit card repayment due in 5 days.
        const QStringList payDays{"@asset_pay_day_x_prefix", "5", "@asset_pay_day_x_suffix"};
        row("zh repay within days", "zh", payDays, QStringLiteral(u"5天内还款"));
        row("en repay within days", "en", payDays, "Repay within 5 days");

        // Counts under the balance-sheet card: 3 assets, 2 liabilities.
        const QStringList counts{"3", "@asset_summary_count_1", " | ", "2", "@asset_summary_count_2"};
        row("zh asset and liability counts", "zh", counts, QStringLiteral(u"3 项资产 | 2 项负债"));
        row("en asset and liability counts", "en", counts, "3 assets | 2 liabilities");

        // Installment debt not yet billed, in a credit card's header.
        const QStringList installment{"@asset_detail_has_installment_prefix", QStringLiteral(u"¥100.00"),
                                      "@asset_detail_has_installment_suffix"};
        row("zh unbilled installment", "zh", installment, QStringLiteral(u"(含 ¥100.00 分期)"));
        row("en unbilled installment", "en", installment, QStringLiteral(u"( ¥100.00 installment)"));

        // Budget page of the year 2024.
        const QStringList annual{"2024", "@budget_title_annual"};
        row("zh annual budget title", "zh", annual, QStringLiteral(u"2024年度预算"));
        row("en annual budget title", "en", {"2024", "@common_money_space", "@budget_title_annual"},
            "2024 Annual Budget");

        // Bills not counted in budgets.
        const QStringList flagged{"@budget_total_flag_str_prefix", "12.00", "@budget_total_flag_str_suffix"};
        row("zh expenses outside budget", "zh", flagged, QStringLiteral(u"有12.00支出不计入预算"));
        row("en expenses outside budget", "en", flagged, "There are12.00expenses not included in the budget");

        // Twelve bills.
        const QStringList billCount{"@common_gong2", "12", "@common_bi"};
        row("zh bill count", "zh", billCount, QStringLiteral(u"共12笔"));
        row("en bill count", "en", billCount, "12 bills");
        row("en one bill", "en", {"@common_gong2", "1", "@common_bi_one"}, "1 bill");

        // Month 3 in a month chart, day 05 on the book editor, 3 images.
        row("zh month number", "zh", {"3", "@common_month"}, QStringLiteral(u"3月"));
        row("en month number", "en", {"3", "@common_month"}, "3");
        row("zh day of month", "zh", {"05", "@date_prefix"}, QStringLiteral(u"05号"));
        row("en day of month", "en", {"05", "@date_prefix"}, "05");
        row("zh image count", "zh", {"3", "@bill_image_count_suffix"}, QStringLiteral(u"3张"));
        row("en image count", "en", {"3", "@bill_image_count_suffix"}, "3");

        // A hidden book with 3 members in the book chooser.
        const QStringList members{"@common_hidden", ",", "3", "@common_money_space", "@book_member_count"};
        row("zh hidden book members", "zh", members, QStringLiteral(u"已隐藏,3位成员"));
        row("en hidden book members", "en", members, "Hidden,3 Members");

        // Summary line of the debts-and-loans header.
        const QStringList debtSummary{"@debtloan_summary_prefix", " ", "3", " ", "@debtloan_summary_suffix"};
        row("zh debt summary", "zh", debtSummary, QStringLiteral(u"共 3 项"));
        row("en debt summary", "en", debtSummary, "Total 3 Items");

        // Reimbursement card of the home page with nothing left to reimburse.
        row("zh nothing left to reimburse", "zh", {"@baoxiao_has_done"}, QStringLiteral(u"已结清"));
        row("en nothing left to reimburse", "en", {"@baoxiao_has_done"}, "");

        // Confirm-code dialog with code 1234: nothing between message and code.
        const QStringList confirmCode{"@clear_book_confirm_msg", "1234"};
        row("zh confirm code", "zh", confirmCode,
            QStringLiteral(u"这是一个危险操作，请在下方输入此确认码: 1234"));
        row("en confirm code", "en", confirmCode,
            "This is a dangerous operation. Please enter the confirmation code below:1234");

        // Deleting a bill that has 2 refunds.
        const QStringList refunds{"@delete_bill_msg_with_refund_prefix", " ", "2", " ",
                                  "@delete_bill_msg_with_refund_suffix"};
        row("zh delete bill with refunds", "zh", refunds,
            QStringLiteral(u"确定要删除此账单吗？与此账单关联的 2 条退款记录也将会一起删除掉"));
        row("en delete bill with refunds", "en", refunds,
            "Are you sure you want to delete this bill? Deleting it will also remove the 2 associated refund "
            "records.");

        // Category-deletion check page: both the user's (4) and others' (5) bills.
        const QStringList countBoth{
            "@category_delete_count_prefix",    " ", "4", " ",
            "@category_delete_my_count_suffix", "5", " ", "@category_delete_other_count_suffix"};
        row("zh category count both", "zh", countBoth,
            QStringLiteral(u"此分类下已经有 4 条你的账单，5 条他人的账单"));
        row("en category count both", "en", countBoth,
            "There are already  4  of your bills, 5  of others' bills");

        // Option line naming both categories; English ends with the blank
        // before the empty closing fragment.
        const QStringList moveOption{"@category_delete_option_with_category_prefix", " ", "Food",  " ",
                                     "@category_delete_option_with_category_suffix", " ", "Meals", " ",
                                     "@category_delete_option_with_category_suffix2"};
        row("zh category move option", "zh", moveOption,
            QStringLiteral(u"会将【 Food 】中的所有账单都迁移到【 Meals 】中"));
        row("en category move option", "en", moveOption, "All bills in  Food  will be moved to  Meals ");
    }

    void joins()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, parts);
        QFETCH(QString, expected);
        QCOMPARE(join(withCounts(texts(language), language), parts), expected);
    }

    void paragraphs_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("count");
        QTest::newRow("en accessibility tips") << "en"
                                               << "accessibility_open_tips" << 2;
        QTest::newRow("zh accessibility tips") << "zh"
                                               << "accessibility_open_tips" << 2;
        QTest::newRow("en balance sheet explanation") << "en"
                                                      << "balance_sheet_wiki_origin" << 1;
        QTest::newRow("zh balance sheet explanation") << "zh"
                                                      << "balance_sheet_wiki_origin" << 3;
    }

    void paragraphs()
    {
        // Paragraphs are separated by one empty line.
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(int, count);
        const QString text = texts(language).value(key).toString();
        const QStringList paragraphs = text.split(QStringLiteral("\n\n"));
        QCOMPARE(paragraphs.size(), count);
        for (const QString& paragraph : paragraphs) {
            QVERIFY(!paragraph.trimmed().isEmpty());
            QVERIFY(!paragraph.contains(QLatin1Char('\n')));
        }
    }

    void chineseBalanceSheetExplanationEndsWithEquation()
    {
        const QString text = m_zh.value(QStringLiteral("balance_sheet_wiki_origin")).toString();
        const QString last = text.split(QStringLiteral("\n\n")).last();
        QVERIFY(last.contains(QStringLiteral(u"总资产 = 总负债 + 总权益")));
    }

    void productNameIsZelvik_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("unsynced data") << "asset_submit_diff_has_unsync_data";
        QTest::newRow("unlock guide") << "auth_failed_guide";
        QTest::newRow("face id permission") << "bio_verify_no_permission";
        QTest::newRow("welcome") << "common_welcome_for_small";
        QTest::newRow("website") << "app_website";
    }

    void productNameIsZelvik()
    {
        QFETCH(QString, key);
        QVERIFY2(m_zh.value(key).toString().contains(QLatin1String("Zelvik")), qPrintable(key));
        if (key != QLatin1String("app_website"))
            QVERIFY2(m_en.value(key).toString().contains(QLatin1String("Zelvik")), qPrintable(key));
    }
};

ZV_TEST_MAIN(TestCatalogueA)
#include "tst_catalogue_a.moc"
