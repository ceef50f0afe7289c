/*
 * Checks how reply parsers turn JSON into a QVariant, above all for missing, null or wrongly typed
 * values. The table tests pass JSON text through payload() and compare the parsed value with the
 * one in the row. List parsers leave out entries they can't read and still give a list, while the
 * single value parsers may give an invalid QVariant to say there is no value. The pull page test
 * builds its input from Bill objects instead and checks that bills and their database rows stay
 * paired.
 */
#include "net/parser/abs_parser.h"
#include "net/parser/empty_parser.h"
#include "net/parser/int_list_parser.h"
#include "net/parser/int_value_parser.h"
#include "net/parser/json_value_parser.h"
#include "net/parser/string_list_parser.h"
#include "net/parser/string_value_parser.h"
#include "net/sync/sync_result_pull.h"
#include "net/sync/sync_result_pull_parser.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace zv;

namespace {

// Empty text becomes an undefined value, which the tables use for a reply with no payload at all;
// this differs from "{}", a payload without keys. Text that doesn't parse, or whose top level is
// not an object, comes out as an empty object, so a typing error in a row behaves like "{}".
QJsonValue payload(const char* json)
{
    if (QByteArray(json).isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    return QJsonDocument::fromJson(json).object();
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once for each
// row, so columns and QFETCH names have to match in name and type.
class TestParsers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void intList_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<qint64>>("expected");
        // Fractions are cut, not rounded: 4.9 gives 4 where rounding would give 5. The next row
        // separates cutting from rounding down, since -4.9 must give -4 and not -5.
        QTest::newRow("fraction cut toward zero") << QByteArray(R"({"list":[3,4.9]})") << QList<qint64>{3, 4};
        QTest::newRow("negative fraction") << QByteArray(R"({"list":[-4.9]})") << QList<qint64>{-4};
        QTest::newRow("19-digit id keeps its digits")
            << QByteArray(R"({"list":[1734567890123456789]})") << QList<qint64>{1734567890123456789LL};
        // Text is not converted even when it holds a number, so "2" is dropped just like null.
        QTest::newRow("null and text left out")
            << QByteArray(R"({"list":[1,null,"2",3]})") << QList<qint64>{1, 3};
        QTest::newRow("empty list") << QByteArray(R"({"list":[]})") << QList<qint64>{};
        QTest::newRow("no list") << QByteArray(R"({"page":1})") << QList<qint64>{};
        QTest::newRow("list not an array") << QByteArray(R"({"list":{"a":1}})") << QList<qint64>{};
        QTest::newRow("no payload") << QByteArray() << QList<qint64>{};
    }
    void intList()
    {
        QFETCH(QByteArray, json);
        QFETCH(QList<qint64>, expected);
        const QVariant result = IntListParser().parseFromJson(payload(json));
        // Validity needs its own check: value() on an invalid QVariant also returns an empty list
        // and would satisfy the rows that expect one.
        QVERIFY(result.isValid());
        QCOMPARE(result.value<QList<qint64>>(), expected);
    }

    void stringList_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<QString>>("expected");
        QTest::newRow("null left out")
            << QByteArray(R"({"list":["a",null,"b"]})") << QList<QString>{"a", "b"};
        // The repeated "b" must survive, so the parser can't collect entries in a set or sort
        // them.
        QTest::newRow("order kept, no de-duplication")
            << QByteArray(R"({"list":["b","a","b"]})") << QList<QString>{"b", "a", "b"};
        QTest::newRow("number left out") << QByteArray(R"({"list":["a",7]})") << QList<QString>{"a"};
        QTest::newRow("no list") << QByteArray(R"({})") << QList<QString>{};
        QTest::newRow("no payload") << QByteArray() << QList<QString>{};
    }
    void stringList()
    {
        QFETCH(QByteArray, json);
        QFETCH(QList<QString>, expected);
        QCOMPARE(StringListParser().parseFromJson(payload(json)).value<QList<QString>>(), expected);
    }

    void values_data()
    {
        QTest::addColumn<QString>("parser");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QVariant>("expected"); // invalid: none
        QTest::newRow("int: v 7") << "int" << QByteArray(R"({"v":7})") << QVariant::fromValue(qint64(7));
        // A missing v and a missing payload both read as 0, but a v that is present as null or
        // text gives no value. Code using the result must therefore tell "none" from 0.
        QTest::newRow("int: no v gives 0") << "int" << QByteArray(R"({})") << QVariant::fromValue(qint64(0));
        QTest::newRow("int: null v gives none") << "int" << QByteArray(R"({"v":null})") << QVariant();
        QTest::newRow("int: text v gives none") << "int" << QByteArray(R"({"v":"7"})") << QVariant();
        QTest::newRow("int: no payload gives 0") << "int" << QByteArray() << QVariant::fromValue(qint64(0));
        QTest::newRow("string: v") << "string" << QByteArray(R"({"v":"AB12"})") << QVariant(QString("AB12"));
        QTest::newRow("string: no v") << "string" << QByteArray(R"({})") << QVariant();
        QTest::newRow("string: null v") << "string" << QByteArray(R"({"v":null})") << QVariant();
        QTest::newRow("string: no payload") << "string" << QByteArray() << QVariant();
        QTest::newRow("json: v object")
            << "json" << QByteArray(R"({"v":{"a":1}})") << QVariant(QJsonObject{{"a", 1}});
        QTest::newRow("json: no v") << "json" << QByteArray(R"({})") << QVariant();
        QTest::newRow("json: v not an object") << "json" << QByteArray(R"({"v":[1]})") << QVariant();
        QTest::newRow("empty: always none") << "empty" << QByteArray(R"({"v":1})") << QVariant();
    }
    void values()
    {
        QFETCH(QString, parser);
        QFETCH(QByteArray, json);
        QFETCH(QVariant, expected);
        // A name other than the three tested here falls through to EmptyParser, so a row for a
        // further parser needs its own branch.
        std::unique_ptr<AbsParser> p;
        if (parser == "int")
            p = std::make_unique<IntValueParser>();
        else if (parser == "string")
            p = std::make_unique<StringValueParser>();
        else if (parser == "json")
            p = std::make_unique<JsonValueParser>();
        else
            p = std::make_unique<EmptyParser>();
        const QVariant result = p->parseFromJson(payload(json));
        QCOMPARE(result.isValid(), expected.isValid());
        QCOMPARE(result, expected);
    }

    void pullPageBillsComeWithTheirRows_data()
    {
        QTest::addColumn<int>("bills");
        QTest::addColumn<QList<int>>("unreadable"); // places of bills whose amount is a word
        QTest::newRow("every bill read") << 4 << QList<int>{};
        // Places count from 0. With place 2 unreadable the ids read are 900, 901, 903 and 904, so
        // from the gap on a bill's index in the result no longer equals its place in the page.
        QTest::newRow("an unreadable bill between two") << 5 << QList<int>{2};
        QTest::newRow("the first and the last unreadable") << 5 << QList<int>{0, 4};
        QTest::newRow("no bill read") << 2 << QList<int>{0, 1};
        QTest::newRow("no bills") << 0 << QList<int>{};
    }
    void pullPageBillsComeWithTheirRows()
    {
        QFETCH(int, bills);
        QFETCH(QList<int>, unreadable);
        QJsonArray changes;
        QList<qint64> readIds;
        for (int i = 0; i < bills; ++i) {
            Bill b;
            // The id carries the bill's place in the page, which lets the last check work out the
            // expected remark from the id alone.
            b.id = 900 + i;
            b.userid = QStringLiteral("u1");
            b.status = 1;
            b.money = 2.5 + i;
            b.time = 1700000000 + i;
            b.remark = QStringLiteral("row %1").arg(i);
            QJsonObject json = b.toJson();
            // Only the amount is spoiled; id, time and remark stay readable, so the bill must be
            // skipped as a whole and not kept without its money.
            if (unreadable.contains(i))
                json.insert(QStringLiteral("money"), QStringLiteral("ten"));
            else
                readIds << b.id;
            changes.append(json);
        }
        const QJsonObject page{{QStringLiteral("bookid"), -1},      {QStringLiteral("pageoffset"), 0},
                               {QStringLiteral("hasmore"), 0},      {QStringLiteral("count"), bills},
                               {QStringLiteral("deletes"), QJsonArray()}, {QStringLiteral("changes"), changes}};
        const SyncResultPullRead read = SyncResultPullParser().parseFromJson(page).value<SyncResultPullRead>();
        QVERIFY2(read.page.has_value(), qPrintable(read.error));
        QVERIFY(read.page->changes.has_value());
        const QList<Bill>& readBills = *read.page->changes;
        // Unreadable bills are reported in skipped and do not make the page fail: even with both
        // of two bills unreadable, the page itself is still returned.
        QCOMPARE(read.page->skipped.size(), unreadable.size());
        // Each row is its own bill's, in the bills' order: the page is written from them.
        QCOMPARE(read.page->changeRows.size(), readBills.size());
        const qsizetype idColumn = Bill::dbColumns().indexOf(QStringLiteral("id"));
        const qsizetype remarkColumn = Bill::dbColumns().indexOf(QStringLiteral("remark"));
        // indexOf() gives -1 for an absent column, which at() must not be called with.
        QVERIFY(idColumn >= 0 && remarkColumn >= 0);
        // Each index is checked three ways: the bill's id, the complete row and single cells of
        // that row. For the gap at place 2, index 2 must hold id 903 in both lists, and the remark
        // is "row 3" because 903 - 900 = 3. A row kept for the skipped bill would shift the rows
        // after it and fail here.
        for (qsizetype i = 0; i < readBills.size(); ++i) {
            QCOMPARE(readBills.at(i).id, readIds.at(i));
            QCOMPARE(read.page->changeRows.at(i), readBills.at(i).toDbValues());
            QCOMPARE(read.page->changeRows.at(i).at(idColumn).toLongLong(), readIds.at(i));
            QCOMPARE(read.page->changeRows.at(i).at(remarkColumn).toString(),
                     QStringLiteral("row %1").arg(readIds.at(i) - 900));
        }
    }

    void listParserThatDropsEverything()
    {
        // The base class walks the array and asks parseItem() about each entry; nullopt means
        // leave it out. Refusing all three entries must still give a valid, empty list, not an
        // invalid result.
        class NothingParser final : public AbsListParser<int>
        {
        public:
            std::optional<int> parseItem(const QJsonValue&) const override { return std::nullopt; }
        };
        const QVariant result = NothingParser().parseFromJson(payload(R"({"list":[1,2,3]})"));
        QVERIFY(result.isValid());
        QVERIFY(result.value<QList<int>>().isEmpty());
    }

    void parseList()
    {
        const std::function<std::optional<QString>(const QJsonObject&)> name = [](const QJsonObject& o) {
            return o.contains("name") ? std::optional(o.value("name").toString()) : std::nullopt;
        };
        // A null value gives nullopt while an empty array gives an empty list, so callers can tell
        // "no list sent" from "nothing in it".
        QCOMPARE(AbsParser::parseList<QString>(QJsonValue(), name), std::nullopt);
        QCOMPARE(AbsParser::parseList<QString>(QJsonArray(), name), std::optional(QList<QString>{}));
        const QJsonArray mixed{QJsonObject{{"name", "a"}}, QJsonObject{{"other", 1}},
                               QJsonObject{{"name", "b"}}};
        // The middle object has no name and is dropped without failing the list; "a" and "b" keep
        // their order.
        QCOMPARE(AbsParser::parseList<QString>(mixed, name), std::optional(QList<QString>{"a", "b"}));
    }
};

ZV_TEST_MAIN(TestParsers)
#include "tst_parsers.moc"
