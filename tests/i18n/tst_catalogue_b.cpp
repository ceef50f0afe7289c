// Checks the second half of the text catalogue (keys from "installment" to "zhaiwu" and the
// import, export and account texts) as the generator reads it: two flat JSON files, one per
// language. The accessor is not involved, so the texts are checked exactly as they ship.

#include "i18n/text_build_locations.h"
#include "support/test_main.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// ZV_TEXT_SOURCE_DIR must be a string literal, because the slash is appended by the compiler's
// joining of adjacent literals.
QString cataloguePath(const QString& lang)
{
    // The test reads the files from the source tree, not from a build copy, so a key added to
    // the files is checked without re-running CMake.
    return QStringLiteral(ZV_TEXT_SOURCE_DIR "/") + lang + QStringLiteral("/catalogue_b.json");
}

// A file that cannot be opened gives an empty array, the same as an empty file.
// filesAreFlatObjectsOfTexts turns that into a failure that prints the path.
QByteArray readRaw(const QString& lang)
{
    QFile f(cataloguePath(lang));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Broken JSON, or a top level that is not an object, gives an empty table without any message. The
// tests that use catalogue() would then fail on their contents, while filesAreFlatObjectsOfTexts
// parses the bytes itself and reports the parse error.
QJsonObject readCatalogue(const QString& lang)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(readRaw(lang), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    return doc.object();
}

// Each file is parsed once, on the first call, and the returned reference stays valid for the rest
// of the run. Any language other than "zh" gets the English table.
const QJsonObject& catalogue(const QString& lang)
{
    static const QJsonObject en = readCatalogue(QStringLiteral("en"));
    static const QJsonObject zh = readCatalogue(QStringLiteral("zh"));
    return lang == QLatin1String("zh") ? zh : en;
}

/// Reads a text the way a Chinese or English user sees it: a key missing from the Chinese
/// table falls back to its English text.
QString text(const QString& lang, const QString& key)
{
    // The fallback depends on the key being present, not on the text being non-empty. The Chinese
    // repeattast_next_time_prefix is present but empty, so it stays empty here and does not turn
    // into the English words.
    const QJsonObject& table = catalogue(lang);
    if (table.contains(key))
        return table.value(key).toString();
    // A key that English lacks as well comes back as an empty string, so a mistyped key is not
    // noticed at this point; joinsReadRight checks the keys for that reason.
    return catalogue(QStringLiteral("en")).value(key).toString();
}

/// Joins fragments the way the screens do: "@key" stands for the key's text, anything else is
/// taken literally (numbers, dates, separators).
QString join(const QString& lang, const QStringList& parts)
{
    // Nothing is put between the parts, so every blank in the result comes from a literal part or
    // from inside a text. A literal that itself begins with "@" cannot be expressed.
    QString out;
    for (const QString& p : parts)
        out += p.startsWith(u'@') ? text(lang, p.mid(1)) : p;
    return out;
}

// Kept in ascending order, because it is compared as a list with keys that QJsonObject returns
// sorted.
const QStringList kAbsentInChinese = {
    QStringLiteral("repeattask_repeat_error"),
    QStringLiteral("repeattask_transefer_fee_hint"),
    QStringLiteral("search_page_count_prefix"),
};

} // namespace

// The tests hold no state of their own; what they share are the tables cached in catalogue(). A
// function ending in _data supplies the rows for the test of the same name, which runs once per
// row.
class TestCatalogueB : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filesAreFlatObjectsOfTexts_data()
    {
        // The counts are exact, so adding or removing a key means changing them here. They differ
        // by 727 - 724 = 3, the number of entries in kAbsentInChinese.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("count");
        QTest::newRow("en") << QStringLiteral("en") << 727;
        QTest::newRow("zh") << QStringLiteral("zh") << 724;
    }

    void filesAreFlatObjectsOfTexts()
    {
        QFETCH(QString, lang);
        QFETCH(int, count);

        // Reads and parses the file directly instead of through catalogue(), which would hide a
        // missing file or a syntax error behind an empty table.
        const QByteArray raw = readRaw(lang);
        QVERIFY2(!raw.isEmpty(), qPrintable(cataloguePath(lang)));
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson(raw, &err);
        QCOMPARE(err.error, QJsonParseError::NoError);
        QVERIFY(doc.isObject());

        const QJsonObject table = doc.object();
        QCOMPARE(table.size(), count);
        // A key starts with a lower-case letter and goes on with lower-case letters, digits and
        // underscores; a capital or a hyphen fails.
        static const QRegularExpression keyShape(QStringLiteral("^[a-z][a-z0-9_]*$"));
        for (auto it = table.begin(); it != table.end(); ++it) {
            QVERIFY2(keyShape.match(it.key()).hasMatch(), qPrintable(it.key()));
            // This is what makes the object flat: a nested object, a number or a null is rejected.
            // Elsewhere toString() would silently turn such a value into an empty text.
            QVERIFY2(it.value().isString(), qPrintable(it.key()));
        }
    }

    void filesKeepTheirLayout_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("zh") << QStringLiteral("zh");
    }

    // The generator and code review both rely on one key per line, two-space indent, keys in
    // ascending order; a duplicated key would silently hide one text in the parsed object.
    void filesKeepTheirLayout()
    {
        QFETCH(QString, lang);
        // Works on the text of the file and not on the parsed object, since parsing loses the line
        // layout, the order and any repeated key. Splitting at the line feed alone leaves a
        // carriage return at the end of each line of a CRLF file, so its first line would not
        // equal "{".
        const QStringList lines = QString::fromUtf8(readRaw(lang)).split(u'\n');
        // An unreadable file splits into a single empty line and stops here.
        QVERIFY(lines.size() > 3);
        QCOMPARE(lines.first(), QStringLiteral("{"));
        // The value part is greedy up to the last quote, so escaped quotes inside a text are
        // accepted, as in the one for gzh_feedback. The comma is optional because the last entry
        // has none; whether commas stand in the right places is left to the JSON parser.
        static const QRegularExpression entry(QStringLiteral("^  \"([a-z0-9_]+)\": \".*\",?$"));
        QStringList keys;
        // Starts behind the opening brace. The message adds 1 to the index, so it gives the line
        // as an editor counts it.
        for (int i = 1; i < lines.size(); ++i) {
            const QString& line = lines.at(i);
            // Stopping at the closing brace keeps the empty string that follows a final line feed
            // from being matched as an entry.
            if (line == QLatin1String("}"))
                break;
            const auto m = entry.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(line)));
            keys << m.captured(1);
        }
        // The parsed object holds a repeated key once while this list holds it twice, so a
        // duplicate makes the two sizes differ.
        QCOMPARE(keys.size(), catalogue(lang).size());
        // The copy is sorted and freed of duplicates, so it equals the original only if the keys
        // rise strictly. The comparison goes by character code, which puts digits before the
        // underscore and the underscore before lower-case letters.
        QStringList sorted = keys;
        sorted.sort(Qt::CaseSensitive);
        sorted.removeDuplicates();
        QCOMPARE(keys, sorted);
    }

    void chineseLacksExactlyThreeKeys()
    {
        const QJsonObject& en = catalogue(QStringLiteral("en"));
        const QJsonObject& zh = catalogue(QStringLiteral("zh"));
        // QJsonObject returns its keys sorted, so missing fills up in the same order as
        // kAbsentInChinese and the two can be compared as lists.
        QStringList missing;
        for (const QString& key : en.keys()) {
            if (!zh.contains(key))
                missing << key;
        }
        QCOMPARE(missing, kAbsentInChinese);
        // The opposite direction: a key that exists in Chinese alone would have no English text to
        // stand beside it. Together with the comparison above, the Chinese keys are the English
        // ones minus those three.
        for (const QString& key : zh.keys())
            QVERIFY2(en.contains(key), qPrintable(key));

        // A Chinese user reads the English text of the missing key that a screen shows.
        QCOMPARE(text(QStringLiteral("zh"), QStringLiteral("repeattask_repeat_error")),
                 QStringLiteral("Please select a recurring cycle"));
    }

    // Empty fragments are deliberate: the sentence needs them in one language only. Any other
    // empty text would be a hole on screen.
    void emptyTextsAreExactlyTheOneSidedFragments_data()
    {
        QTest::addColumn<QString>("lang");
        // The expected keys must be listed in ascending order, since the test collects them in the
        // order of the table. That is why the names with repeattask come before the one with
        // repeattast.
        QTest::addColumn<QStringList>("empty");
        QTest::newRow("en") << QStringLiteral("en")
                            << QStringList{QStringLiteral("no_bill_data_this_year_suffix"),
                                           QStringLiteral("repeat_task_value_format_day"),
                                           QStringLiteral("repeat_task_value_format_month"),
                                           QStringLiteral("repeattask_end_by_date_suffix"),
                                           QStringLiteral("repeattast_next_time_suffix")};
        QTest::newRow("zh") << QStringLiteral("zh")
                            << QStringList{QStringLiteral("repeattast_next_time_prefix")};
    }

    void emptyTextsAreExactlyTheOneSidedFragments()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, empty);
        // Uses the table itself and not text(), so the English fallback plays no part. A key
        // absent from Chinese is not counted as empty; chineseLacksExactlyThreeKeys covers those.
        const QJsonObject& table = catalogue(lang);
        QStringList found;
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (it.value().toString().isEmpty())
                found << it.key();
        }
        QCOMPARE(found, empty);
    }

    void weekdayNamesStartOnMonday_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("en") << QStringLiteral("en")
                            << QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
        QTest::newRow("zh") << QStringLiteral("zh")
                            << QStringList{"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    }

    void weekdayNamesStartOnMonday()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, names);
        // Paired with the expected names by position: week_monday must give the first name and
        // week_sunday the seventh.
        const QStringList keys{"week_monday", "week_tuesday",  "week_wednesday", "week_thursday",
                               "week_friday", "week_saturday", "week_sunday"};
        QStringList got;
        for (const QString& k : keys)
            got << text(lang, k);
        QCOMPARE(got, names);
    }

    void fixedTexts_data()
    {
        // Each row holds both languages, so one key is checked in English and Chinese by the same
        // run of the test.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("zh");
        QTest::newRow("same in both: apple") << "cross_platform_apple"
                                             << "iPhone/iPad"
                                             << "iPhone/iPad";
        QTest::newRow("same in both: http") << "proxy_protocol_http"
                                            << "HTTP"
                                            << "HTTP";
        QTest::newRow("same in both: status none") << "status_none"
                                                   << "--"
                                                   << "--";
        // The product name stands in the Chinese text alone, so this key could not be listed in
        // productNameIsZelvik_data, which demands it in both languages.
        QTest::newRow("english-only product name") << "export_file_share_title"
                                                   << "Export file"
                                                   << "Zelvik导出文件";
        // The unit is part of the Chinese text, while English shows the digit by itself.
        QTest::newRow("bare digit hint") << "installment_count_hint"
                                         << "0"
                                         << "0期";
        // The line feed at the start belongs to the text in both languages; trimming the texts
        // would break this row.
        QTest::newRow("leading line break") << "register_by_bind_not_supported_3"
                                            << "\nAccounts registered always can log-in."
                                            << "\n已经通过此方式注册的账号不影响，始终可以正常使用。";
        // In the file these quotes are escaped with backslashes; after parsing the backslashes
        // must be gone.
        QTest::newRow("escaped quotes") << "gzh_feedback"
                                        << "\"Zelvik\" Official Account"
                                        << "\"Zelvik\"公众号";
        QTest::newRow("region option named by the hint") << "location_option_overseas"
                                                         << "Not Chinese mainland"
                                                         << "非中国大陆";
    }

    void fixedTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, en);
        QFETCH(QString, zh);
        QCOMPARE(text(QStringLiteral("en"), key), en);
        QCOMPARE(text(QStringLiteral("zh"), key), zh);
    }

    // Texts that name the application name it Zelvik in both languages.
    void productNameIsZelvik_data()
    {
        QTest::addColumn<QString>("key");
        // The key doubles as the row name, so a failure shows at once which text it concerns.
        for (const char* k :
             {"cancel_account_risk_4_hint", "cross_platform_link_android",
              "cross_platform_link_android_watch", "cross_platform_link_hongmeng", "gzh_dialog_msg",
              "login_by_third_hint_for_pc", "login_record_delete_confirm_msg",
              "login_record_tips_delete_hint", "not_support_bill_type_suffix", "permission_camera_desc_ios",
              "share_card_reg_start_prefix2"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }

    void productNameIsZelvik()
    {
        QFETCH(QString, key);
        // The match is case-sensitive and may be anywhere in the text, so the wording around the
        // name can change freely.
        QVERIFY2(text(QStringLiteral("en"), key).contains(QLatin1String("Zelvik")), qPrintable(key));
        QVERIFY2(text(QStringLiteral("zh"), key).contains(QLatin1String("Zelvik")), qPrintable(key));
    }

    // Sentences that screens build from fragments, with the values and separators they put
    // between them. The blanks inside the fragments are part of the texts.
    void joinsReadRight_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("expected");

        const QString zh = QStringLiteral("zh");
        const QString en = QStringLiteral("en");

        // The same parts serve both languages. English shows two blanks on each side of 12: one is
        // the separator given here, the other sits at the end of the prefix or the start of the
        // suffix.
        const QStringList endByCount{"@repeattask_end_by_count_prefix", " ", "12", " ",
                                     "@repeattask_end_by_count_suffix"};
        QTest::newRow("end after runs zh") << zh << endByCount << QStringLiteral("执行 12 次后结束");
        QTest::newRow("end after runs en")
            << en << endByCount << QStringLiteral("End after  12  executions.");

        // The English suffix is empty, but the separator before it is still added, so the expected
        // English sentence ends in a blank.
        const QStringList endByDate{"@repeattask_end_by_date_prefix", " ", "2025-01-31", " ",
                                    "@repeattask_end_by_date_suffix"};
        QTest::newRow("end by date zh") << zh << endByDate << QStringLiteral("在 2025-01-31 日后结束");
        QTest::newRow("end by date en") << en << endByDate << QStringLiteral("End by  2025-01-31 ");

        // The English fragments differ in their blanks: the first ends without one, so a single
        // blank precedes 3, while the second begins with one, so two blanks follow it.
        const QStringList status{"@installment_status_count_1", " ", "3", " ",
                                 "@installment_status_count_2", " ", "9", " ",
                                 "@installment_status_count_3"};
        QTest::newRow("installment status zh")
            << zh << status << QStringLiteral("分期已经完成 3 期，剩余 9 期");
        QTest::newRow("installment status en")
            << en << status << QStringLiteral("Installment completed 3  periods, remaining 9  periods");

        const QStringList byStep{"@repeattask_repeat_bystep_prefix", " ", "3", " ",
                                 "@repeattask_repeat_bystep_suffix"};
        QTest::newRow("every n days zh") << zh << byStep << QStringLiteral("每 3 天");
        QTest::newRow("every n days en") << en << byStep << QStringLiteral("Every 3 Days");

        const QStringList maxDates{"@repeattask_repeat_max_prefix", " ", "10", " ",
                                   "@repeattask_repeat_max_suffix"};
        QTest::newRow("too many dates zh") << zh << maxDates << QStringLiteral("最多能添加 10 条");
        QTest::newRow("too many dates en") << en << maxDates << QStringLiteral("Maximum of 10 can be added");

        // The Chinese prefix is empty, so no separator follows it; a blank there would open the
        // sentence. English has words in the prefix and gets its own list with the blank added.
        const QStringList nextRun{"@repeattast_next_time_prefix", "2025-03-03", "(", "@week_monday", ")",
                                  "@repeattast_next_time_suffix"};
        QTest::newRow("next run zh") << zh << nextRun << QStringLiteral("2025-03-03(周一)将再次执行");
        QTest::newRow("next run en")
            << en << QStringList{"@repeattast_next_time_prefix", " ", "2025-03-03", "(", "@week_monday", ")",
                                 "@repeattast_next_time_suffix"}
            << QStringLiteral("Will execute again on 2025-03-03(Mon)");

        const QStringList weekly{"@repeattask_repeat_week", "(", "@week_monday", ",", "@week_friday", ")"};
        QTest::newRow("weekly cycle zh") << zh << weekly << QStringLiteral("每周(周一,周五)");
        QTest::newRow("weekly cycle en") << en << weekly << QStringLiteral("Weekly(Mon,Fri)");

        // The numbered days come as one literal with its closing comma, so the text for the end of
        // the month follows without a separator of its own.
        const QStringList monthly{"@repeattask_repeat_month", "(", "1,15,", "@last_date_of_month", ")"};
        QTest::newRow("monthly cycle zh") << zh << monthly << QStringLiteral("每月(1,15,月末)");
        QTest::newRow("monthly cycle en") << en << monthly << QStringLiteral("Monthly(1,15,End of Month)");

        // In English the blank before the comma is the separator after the date, because the
        // second fragment itself begins with the comma.
        const QStringList yearCard{"@share_card_reg_start_prefix",  " ", "2020-01-01", " ",
                                   "@share_card_reg_start_prefix2", " ", "365",        " ",
                                   "@share_card_reg_start_suffix"};
        QTest::newRow("year card zh")
            << zh << yearCard << QStringLiteral("从 2020-01-01 开始，我已经使用Zelvik 365 天啦！");
        QTest::newRow("year card en")
            << en << yearCard << QStringLiteral("Since  2020-01-01 , I've been using Zelvik for  365  days!");

        // Despite its name, the prefix text follows the member's name, and English brings its own
        // apostrophe and s.
        const QStringList member{"Alice", "@member_stat_list_prefix"};
        QTest::newRow("member bills zh") << zh << member << QStringLiteral("Alice的账单");
        QTest::newRow("member bills en") << en << member << QStringLiteral("Alice's bill");

        // Three separate texts make up this sentence, so a change to the platform name or to the
        // login label changes it too.
        const QStringList wechatOnly{"@only_ios_android_support_auth_prefix", " ", "@platform_wechat", " ",
                                     "@login"};
        QTest::newRow("wechat deletion zh")
            << zh << wechatOnly << QStringLiteral("目前仅 iOS 和 Android 设备支持 微信 登录");
        QTest::newRow("wechat deletion en")
            << en << wechatOnly
            << QStringLiteral("Currently only iOS and Android devices support WeChat Log In");

        // The English text already ends in three dots and the literal adds three more, which gives
        // six. The Chinese text has none, so its row ends in the three dots of the literal.
        QTest::newRow("sync before first page en")
            << en << QStringList{"@sync_ing", "..."} << QStringLiteral("Syncing......");
        QTest::newRow("sync with count zh")
            << zh << QStringList{"@sync_ing", "(", "25", ")..."} << QStringLiteral("正在同步中(25)...");

        // The value after "type=" is a literal and stays untranslated in the Chinese sentence.
        QTest::newRow("timeout zh") << zh
                                    << QStringList{"@network_error_timeout", "(type=", "receiveTimeout", ")"}
                                    << QStringLiteral("请求失败: 连接超时(type=receiveTimeout)");
        QTest::newRow("route label en") << en << QStringList{"@network_route", "(client-", "api", ")"}
                                        << QStringLiteral("Route(client-api)");

        // The plural and the singular use different suffix keys: 5 takes register_day_suffix, and
        // 1 takes register_day_suffix_1 in the last of these rows.
        const QStringList used{"@register_day_prefix", " ", "5", " ", "@register_day_suffix"};
        QTest::newRow("days used zh") << zh << used << QStringLiteral("已使用 5 天");
        QTest::newRow("days used en") << en << used << QStringLiteral("Have used for 5 days");
        QTest::newRow("one day used en")
            << en << QStringList{"@register_day_prefix", " ", "1", " ", "@register_day_suffix_1"}
            << QStringLiteral("Have used for 1 day");

        QTest::newRow("year card bills zh")
            << zh << QStringList{"128", "@search_page_count_suffix"} << QStringLiteral("128笔");
        // No separator is passed and the suffix has no leading blank, so number and word touch in
        // English as well.
        QTest::newRow("year card bills en")
            << en << QStringList{"128", "@search_page_count_suffix"} << QStringLiteral("128bills");

        QTest::newRow("year title zh")
            << zh << QStringList{"2024", " ", "@share_card_title_year"} << QStringLiteral("2024 年度报告");

        const QStringList largest{"@stat_max_bill_money", ": ", "88.00", " ",
                                  "@stat_min_bill_money", ": ", "1.00"};
        QTest::newRow("largest smallest zh")
            << zh << largest << QStringLiteral("最大一笔: 88.00 最小一笔: 1.00");
        QTest::newRow("largest smallest en")
            << en << largest << QStringLiteral("Largest: 88.00 Smallest: 1.00");

        // Two blanks separate income from expense, and the colons are literals, so both languages
        // show the same ASCII colon.
        const QStringList header{"@month_income", ": ", "¥100.00", "  ", "@month_spend", ": ", "¥50.00"};
        QTest::newRow("month header zh") << zh << header << QStringLiteral("月收入: ¥100.00  月支出: ¥50.00");
        QTest::newRow("month header en")
            << en << header << QStringLiteral("Income: ¥100.00  Expense: ¥50.00");

        // The amounts follow their labels directly. The comma and blank between the halves are a
        // literal, so the Chinese line has an ASCII comma too.
        const QStringList transferHint{"@transfer_out_real", "101.00", ", ", "@transfer_in", "100.00"};
        QTest::newRow("transfer hint zh")
            << zh << transferHint << QStringLiteral("实际转出101.00, 转入100.00");
        QTest::newRow("expense hint en")
            << en << QStringList{"@spend_real", "99.00"} << QStringLiteral("Actual Expense99.00");

        // The platform name is passed in as a literal, and twice, because the sentence mentions it
        // both for the registration and for the authorization.
        const QStringList authTips{"@cancel_account_auth_tips_1", " ", "微信", " ",
                                   "@cancel_account_auth_tips_2", " ", "微信", " ",
                                   "@cancel_account_auth_tips_3"};
        QTest::newRow("deletion by platform zh")
            << zh << authTips
            << QStringLiteral("你当前账号通过 微信 注册，如果要注销，须先验证 微信 授权，才可以进行注销");

        // The sentence ends with the second amount, so there is no closing fragment and no blank
        // after 0.50.
        const QStringList feeFirst{"@installment_ave_fee_tips_average_first_1", " ", "1.00", " ",
                                   "@installment_ave_fee_tips_average_first_2", " ", "0.50"};
        QTest::newRow("interest first period zh")
            << zh << feeFirst << QStringLiteral("首期扣除利息 1.00 ，后续每期扣除利息 0.50");
        QTest::newRow("interest first period en")
            << en << feeFirst
            << QStringLiteral("Interest Deducted in First Installment 1.00 , and then interest deducted in "
                              "each subsequent period 0.50");

        const QStringList feeLast{"@installment_ave_fee_tips_last_1", " ", "12.00", " ",
                                  "@installment_ave_fee_tips_last_2"};
        QTest::newRow("interest last period zh")
            << zh << feeLast << QStringLiteral("从最后一期扣除利息 12.00 ，其它期将再无利息");

        const QStringList executed{"@installment_has_count_hint_prefix", " ", "2025-01-01"};
        QTest::newRow("executed periods zh")
            << zh << executed
            << QStringLiteral("已执行期数是根据开始日期自动推算的，你选择的开始日期为 2025-01-01");

        QTest::newRow("thousands hint zh") << zh << QStringList{"@thousands_switch_hint", " ", "123,456.78"}
                                           << QStringLiteral("金额显示千分位，比如 123,456.78");
        // Two blanks stand before the A, one from the prefix and one from the separator. The
        // single blank after it belongs to the suffix, since the parts give none there.
        QTest::newRow("avatar credit zh") << zh
                                          << QStringList{"@random_avatar_change_author_prefix", " ", "A",
                                                         "@random_avatar_change_author_suffix"}
                                          << QStringLiteral("感谢  A 提供的头像。");
        QTest::newRow("add debt button zh")
            << zh << QStringList{"+ ", "@title_add_new_debtloan"} << QStringLiteral("+ 添加新债务");
        QTest::newRow("next installment run en")
            << en << QStringList{"@installment_next_date_prefix", " ", "2025-02-01"}
            << QStringLiteral("Next Execution Date 2025-02-01");
        QTest::newRow("file path zh") << zh << QStringList{"@export_file_path", ": ", "/tmp/a.xlsx"}
                                      << QStringLiteral("文件路径: /tmp/a.xlsx");
        // Neither the parts nor the fragments hold a blank, so the count 120 sits tight between
        // the Chinese words.
        QTest::newRow("import count zh")
            << zh
            << QStringList{"@import_preview_bill_count_prefix", "120", "@import_preview_bill_count_suffix"}
            << QStringLiteral("共发现120条账单");
        // The two texts are separate paragraphs, and the empty line between them comes from the
        // literal part, not from either text. The expected string is split for width only; the
        // compiler joins the pieces, so their blanks at the breaks matter.
        QTest::newRow("pc tip joins with blank line")
            << en << QStringList{"@pc_home_add_new_date_tips", "\n\n", "@pc_home_add_new_date_tips2"}
            << QStringLiteral("In the old version, clicking 'Add Record' would enter the record interface "
                              "with the date selected "
                              "in the calendar view, which could easily lead to selecting the wrong date. "
                              "Therefore, the new "
                              "version will no longer retain this logic.\n\nYou can double-click on the date "
                              "in the calendar "
                              "view to default to recording the bill for that date.");
    }

    void joinsReadRight()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, parts);
        QFETCH(QString, expected);
        // Checks the keys first, because text() gives an empty string for an unknown key and the
        // comparison would then show a gap without its cause. The English table is enough for
        // this: it holds every key that Chinese has and serves as the fallback for the rest.
        for (const QString& p : parts) {
            if (p.startsWith(u'@'))
                QVERIFY2(catalogue(QStringLiteral("en")).contains(p.mid(1)), qPrintable(p));
        }
        QCOMPARE(join(lang, parts), expected);
    }
};

// The moc output is included below because the class with Q_OBJECT is declared in a .cpp file;
// without it the meta-object that Qt Test uses to find the slots would not be linked in.
ZV_TEST_MAIN(TestCatalogueB)
#include "tst_catalogue_b.moc"
