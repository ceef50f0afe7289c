/*
 * Checks how JSON values become typed C++ values and back, from lenient helpers that fall back to
 * a default to a strict reader that refuses the wrong kind. Most checks are table driven: a _data
 * method fills rows with an input and its expected outcome, and the method of the same base name
 * runs once per row. Results are judged in layers, first success, then whether a value is present,
 * then the value itself, because a read can succeed and still yield nothing. Two concerns recur in
 * the rows: 19-digit ids must survive digit for digit, and null, absent and empty must stay
 * distinct.
 */
#include "model/json_read.h"
#include "model/json_utils.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace zv;

namespace {

// Gives rows a number as the JSON decoder produces it, which matters for ids too long for a
// double. Text that does not decode yields Undefined instead of failing the test, so a typo in a
// row would pass for an absent value.
QJsonValue parse(const char* text)
{
    auto r = json::decodeValue(QString::fromUtf8(text));
    return r.ok() ? *r : QJsonValue(QJsonValue::Undefined);
}

// The smallest type convert_to_json is given here: it needs just a toJson, and its fixed content
// makes the expected text {"a":1}.
struct Nested
{
    QJsonObject toJson() const { return {{QStringLiteral("a"), 1}}; }
};

} // namespace

class TestJsonRead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stringToMap_data()
    {
        // Three outcomes are told apart: failure (ok false), success without a map (hasValue
        // false) and success with a map. The expected object counts only in the last case.
        QTest::addColumn<QJsonValue>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<QJsonObject>("expected");

        const QJsonObject obj{{QStringLiteral("x"), 1}};
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << true << false << QJsonObject();
        QTest::newRow("text null") << QJsonValue(QStringLiteral("null")) << true << false << QJsonObject();
        // An empty list reads as "no map", the same as null, while a list with entries is refused
        // further down.
        QTest::newRow("empty list") << QJsonValue(QJsonArray()) << true << false << QJsonObject();
        QTest::newRow("text []") << QJsonValue(QStringLiteral("[]")) << true << false << QJsonObject();
        // Unlike [], an empty object is a real map, so hasValue is true although there is nothing
        // in it.
        QTest::newRow("text {}") << QJsonValue(QStringLiteral("{}")) << true << true << QJsonObject();
        QTest::newRow("object") << QJsonValue(obj) << true << true << obj;
        QTest::newRow("object text") << QJsonValue(QStringLiteral("{\"x\":1}")) << true << true << obj;
        QTest::newRow("bad json") << QJsonValue(QStringLiteral("{x")) << false << false << QJsonObject();
        QTest::newRow("empty text") << QJsonValue(QString()) << false << false << QJsonObject();
        QTest::newRow("non-empty list") << QJsonValue(QJsonArray{1}) << false << false << QJsonObject();
        QTest::newRow("number") << QJsonValue(5) << false << false << QJsonObject();
        // Text is decoded first and the kind of the result is checked afterwards: "5" is valid
        // JSON, yet it fails because a number is not a map.
        QTest::newRow("text of a number") << QJsonValue(QStringLiteral("5")) << false << false << QJsonObject();
        QTest::newRow("boolean") << QJsonValue(true) << false << false << QJsonObject();
    }

    void stringToMap()
    {
        QFETCH(QJsonValue, input);
        QFETCH(bool, ok);
        QFETCH(bool, hasValue);
        QFETCH(QJsonObject, expected);
        const auto r = string_to_map(input);
        QCOMPARE(r.ok(), ok);
        QCOMPARE(r.hasValue(), hasValue);
        // The error text must be empty exactly when the read succeeded, so the one flag serves as
        // the expectation for both.
        QCOMPARE(r.error().isEmpty(), ok);
        if (hasValue)
            QCOMPARE(*r, expected);
    }

    void convertToJson()
    {
        // The second argument chooses between JSON text and a JSON value. An empty optional
        // therefore gives the four-letter string "null" with true and a real JSON null with false.
        const std::optional<Nested> none;
        QCOMPARE(convert_to_json(none, true), QJsonValue(QStringLiteral("null")));
        QCOMPARE(convert_to_json(none, false), QJsonValue(QJsonValue::Null));
        const std::optional<Nested> some = Nested();
        QCOMPARE(convert_to_json(some, true), QJsonValue(QStringLiteral("{\"a\":1}")));
        QCOMPARE(convert_to_json(some, false), QJsonValue(QJsonObject{{QStringLiteral("a"), 1}}));
    }

    void parseAsInt_data()
    {
        // The runner passes -5 as the default, so a row expecting -5 means the input could not be
        // read as an integer. The value is one that no readable row yields, which keeps the two
        // cases apart.
        QTest::addColumn<QJsonValue>("input");
        QTest::addColumn<qint64>("expected");

        QTest::newRow("integer") << QJsonValue(7) << qint64(7);
        // Fractions are cut toward zero, not floored: 7.9 gives 7 and -7.9 gives -7, where
        // flooring would give -8.
        QTest::newRow("float truncated") << QJsonValue(7.9) << qint64(7);
        QTest::newRow("negative float toward zero") << QJsonValue(-7.9) << qint64(-7);
        QTest::newRow("text") << QJsonValue(QStringLiteral("12")) << qint64(12);
        QTest::newRow("text with spaces") << QJsonValue(QStringLiteral(" 12 ")) << qint64(12);
        // At this size neighbouring doubles lie 256 apart, so a detour through double would turn
        // 1710000000000123456 into 1710000000000123392. The text has to be read as an integer
        // directly.
        QTest::newRow("19-digit text") << QJsonValue(QStringLiteral("1710000000000123456"))
                                       << qint64(1710000000000123456);
        QTest::newRow("19-digit integer") << parse("1710000000000123456") << qint64(1710000000000123456);
        QTest::newRow("letters") << QJsonValue(QStringLiteral("abc")) << qint64(-5);
        // Truncation applies to JSON numbers, not to text: 1.5 as a number would give 1, but as
        // text it falls back to the default.
        QTest::newRow("decimal text") << QJsonValue(QStringLiteral("1.5")) << qint64(-5);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << qint64(-5);
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << qint64(-5);
        QTest::newRow("boolean") << QJsonValue(true) << qint64(-5);
        QTest::newRow("list") << QJsonValue(QJsonArray{1}) << qint64(-5);
        // 1e30 is far above the qint64 maximum of about 9.2e18. Converting such a double is
        // undefined in C++, so the default must be chosen before any cast.
        QTest::newRow("too large") << QJsonValue(1e30) << qint64(-5);
    }

    void parseAsInt()
    {
        QFETCH(QJsonValue, input);
        QFETCH(qint64, expected);
        QCOMPARE(json::parseAsInt(input, -5), expected);
    }

    void parseAsDouble_data()
    {
        // Here the default covers null and absent alone. Other unreadable input is an error,
        // unlike parseAsInt, which answers those with its default too.
        QTest::addColumn<QJsonValue>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("expected");

        QTest::newRow("integer") << QJsonValue(3) << true << 3.0;
        QTest::newRow("float") << QJsonValue(2.25) << true << 2.25;
        QTest::newRow("text") << QJsonValue(QStringLiteral("2.5")) << true << 2.5;
        QTest::newRow("null gives default") << QJsonValue(QJsonValue::Null) << true << -1.0;
        QTest::newRow("absent gives default") << QJsonValue(QJsonValue::Undefined) << true << -1.0;
        // The 0.0 in the failing rows is a filler: the runner compares the number just for rows
        // that succeed.
        QTest::newRow("letters fail") << QJsonValue(QStringLiteral("abc")) << false << 0.0;
        QTest::newRow("empty text fails") << QJsonValue(QString()) << false << 0.0;
        QTest::newRow("boolean fails") << QJsonValue(false) << false << 0.0;
        QTest::newRow("list fails") << QJsonValue(QJsonArray()) << false << 0.0;
        QTest::newRow("object fails") << QJsonValue(QJsonObject()) << false << 0.0;
    }

    void parseAsDouble()
    {
        QFETCH(QJsonValue, input);
        QFETCH(bool, ok);
        QFETCH(double, expected);
        // The default of -1 differs from the values of the numeric rows, so a result of -1.0 shows
        // that the default was used.
        const auto r = json::parseAsDouble(input, -1);
        QCOMPARE(r.ok(), ok);
        if (ok)
            QCOMPARE(*r, expected);
    }

    void parseJsonImages_data()
    {
        // ok and present are separate because a record without the key is no error: it succeeds
        // with no value, while a null under the key succeeds with an empty list.
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QStringList>("expected");

        // Wraps a value under the one key the parser looks at, so a row needs to name just the
        // value.
        const auto with = [](const QJsonValue& v) { return QJsonObject{{QStringLiteral("images"), v}}; };
        const QStringList ab{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("absent") << QJsonObject() << true << false << QStringList();
        QTest::newRow("null is empty") << with(QJsonValue::Null) << true << true << QStringList();
        // A number in place of the list counts as no images, but a number inside the list, as in
        // the last row, makes the whole read fail.
        QTest::newRow("number is empty") << with(3) << true << true << QStringList();
        QTest::newRow("list") << with(QJsonArray{QStringLiteral("a"), QStringLiteral("b")}) << true << true << ab;
        // Null entries are dropped and the order of the others is kept: a, null, b becomes a, b.
        QTest::newRow("list with null") << with(QJsonArray{QStringLiteral("a"), QJsonValue::Null, QStringLiteral("b")})
                                        << true << true << ab;
        // A list stored as JSON text is decoded and then treated like a real list, dropped nulls
        // included.
        QTest::newRow("json text") << with(QStringLiteral("[\"a\",null]")) << true << true
                                   << QStringList{QStringLiteral("a")};
        QTest::newRow("text null") << with(QStringLiteral("null")) << true << true << QStringList();
        // Once text is involved the rules are stricter: it must decode, and to a list or null. An
        // object is refused, and so is a bare file name, which is not JSON at all.
        QTest::newRow("text of an object fails") << with(QStringLiteral("{}")) << false << false << QStringList();
        QTest::newRow("text not json fails") << with(QStringLiteral("a.jpg")) << false << false << QStringList();
        QTest::newRow("number entry fails") << with(QJsonArray{QStringLiteral("a"), 5}) << false << false
                                            << QStringList();
    }

    void parseJsonImages()
    {
        QFETCH(QJsonObject, record);
        QFETCH(bool, ok);
        QFETCH(bool, present);
        QFETCH(QStringList, expected);
        const auto r = json::parseJsonImages(record);
        QCOMPARE(r.ok(), ok);
        // Checked apart from ok, since an absent key and an empty list both succeed and differ
        // here alone.
        QCOMPARE(r.hasValue(), present);
        if (present)
            QCOMPARE(*r, expected);
    }

    // The strict readers, with the kinds they accept and refuse.
    void readerKinds_data()
    {
        // The accessor name selects the reader method in readerKinds. A new name needs its own
        // branch there, or no reader runs and the text compared stays empty.
        QTest::addColumn<QString>("accessor");
        QTest::addColumn<QJsonValue>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected"); // the value read, as text

        const QJsonValue absent(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        // Decoded from text so that the number arrives as an integer; the same digits written as a
        // double would already have lost their tail.
        QTest::newRow("integer: 19 digits") << "integer" << parse("1710000000000123456") << true
                                            << "1710000000000123456";
        // A double is accepted as long as it holds a whole number small enough to be exact: 5.0
        // reads as 5, 5.5 is refused.
        QTest::newRow("integer: integral float") << "integer" << QJsonValue(5.0) << true << "5";
        QTest::newRow("integer: fraction") << "integer" << QJsonValue(5.5) << false << "";
        // A double this large may already be a rounded neighbour of the id that was meant.
        QTest::newRow("integer: float beyond 2^53") << "integer" << QJsonValue(2e17) << false << "";
        // This is 2^64, beyond the qint64 maximum of 2^63 - 1, so it must be refused and not
        // wrapped or clamped.
        QTest::newRow("integer: out of range") << "integer" << parse("18446744073709551616") << false << "";
        QTest::newRow("integer: text") << "integer" << QJsonValue(QStringLiteral("5")) << false << "";
        QTest::newRow("integer: null") << "integer" << null << false << "";
        QTest::newRow("integer: absent") << "integer" << absent << false << "";
        QTest::newRow("integerOrText: text") << "integerOrText" << QJsonValue(QStringLiteral("12")) << true << "12";
        // The -1 is the default readerKinds passes in. Absent and null both give it, while
        // malformed text is a failure and does not fall back.
        QTest::newRow("integerOrText: absent") << "integerOrText" << absent << true << "-1";
        QTest::newRow("integerOrText: null") << "integerOrText" << null << true << "-1";
        QTest::newRow("integerOrText: bad text") << "integerOrText" << QJsonValue(QStringLiteral("x1")) << false
                                                 << "";
        QTest::newRow("integerOrText: boolean") << "integerOrText" << QJsonValue(true) << false << "";
        // The <null> marker is made by the test for an empty optional, so that it cannot be mixed
        // up with the empty string of the next row.
        QTest::newRow("textOrNull: null") << "textOrNull" << null << true << "<null>";
        QTest::newRow("textOrNull: empty") << "textOrNull" << QJsonValue(QString()) << true << "";
        QTest::newRow("textOrNull: number") << "textOrNull" << QJsonValue(3) << false << "";
        QTest::newRow("text: null") << "text" << null << false << "";
        QTest::newRow("number: integer") << "number" << QJsonValue(3) << true << "3";
        QTest::newRow("number: text") << "number" << QJsonValue(QStringLiteral("3")) << false << "";
        QTest::newRow("objectOrNull: list") << "objectOrNull" << QJsonValue(QJsonArray()) << false << "";
        QTest::newRow("objectOrNull: null") << "objectOrNull" << null << true << "<null>";
        QTest::newRow("boolOrNull: number") << "boolOrNull" << QJsonValue(1) << false << "";
    }

    void readerKinds()
    {
        QFETCH(QString, accessor);
        QFETCH(QJsonValue, input);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        QJsonObject o;
        // An Undefined input stands for a missing key, so the object stays empty and the reader
        // has to cope with the lookup failing.
        if (!input.isUndefined())
            o.insert(QStringLiteral("k"), input);
        // The name given here becomes the prefix of the error text, checked below as Test: "k".
        JsonReader r(o, "Test");
        const QString k = QStringLiteral("k");
        QString got;
        if (accessor == "integer")
            got = QString::number(r.integer(k));
        else if (accessor == "integerOrText")
            got = QString::number(r.integerOrTextOr(k, -1));
        else if (accessor == "textOrNull")
            got = r.textOrNull(k).value_or(QStringLiteral("<null>"));
        else if (accessor == "text")
            got = r.text(k);
        else if (accessor == "number")
            got = QString::number(r.number(k));
        else if (accessor == "objectOrNull")
            got = r.objectOrNull(k) ? json::toText(*r.objectOrNull(k)) : QStringLiteral("<null>");
        else if (accessor == "boolOrNull")
            got = r.boolOrNull(k) ? QStringLiteral("bool") : QStringLiteral("<null>");
        // The reader records a failure instead of throwing, so the accessor has returned something
        // even for bad input. That leftover is not compared; the error must name the record and
        // the key.
        QCOMPARE(r.ok(), ok);
        if (ok)
            QCOMPARE(got, expected);
        else
            QVERIFY2(r.error().startsWith(QStringLiteral("Test: \"k\"")), qPrintable(r.error()));
    }

    void firstFailureIsKept()
    {
        // Both keys hold booleans, so both reads below fail. The second failure must not overwrite
        // the first, because the first one points at the cause.
        JsonReader r(QJsonObject{{QStringLiteral("a"), true}, {QStringLiteral("b"), true}}, "Rec");
        r.integer(QStringLiteral("a"));
        r.text(QStringLiteral("b"));
        QVERIFY(!r.ok());
        QVERIFY2(r.error().contains(QStringLiteral("\"a\"")), qPrintable(r.error()));
        // finish hands its argument on only after clean reads: after a failure the 5 must be
        // withheld, not returned along with an error.
        const auto res = r.finish(5);
        QVERIFY(!res.ok());
        QVERIFY(!res.hasValue());
    }

    // SQL NULLs come back as typed null variants; they must stay null and
    // not turn into "" or 0. Ids must stay exact both ways.
    void rowConversion()
    {
        QVariantMap row;
        // The conversion is driven by the type a variant carries: this id is stored as an integer
        // and has to leave as one.
        row.insert(QStringLiteral("id"), QVariant::fromValue<qlonglong>(1710000000000123456));
        row.insert(QStringLiteral("remark"), QVariant(QMetaType::fromType<QString>()));
        row.insert(QStringLiteral("cateid"), QVariant(QMetaType::fromType<qlonglong>()));
        // The counterpart of remark: text that is present but empty, which must come out as "" and
        // not as null.
        row.insert(QStringLiteral("empty"), QString(""));
        row.insert(QStringLiteral("money"), 2.5);
        row.insert(QStringLiteral("small"), 3);
        const QJsonObject o = json::rowToJson(row);
        QCOMPARE(json::exactInteger(o.value(QStringLiteral("id"))), std::optional<qint64>(1710000000000123456));
        QVERIFY(o.value(QStringLiteral("remark")).isNull());
        QVERIFY(o.value(QStringLiteral("cateid")).isNull());
        QCOMPARE(o.value(QStringLiteral("empty")), QJsonValue(QString("")));
        QCOMPARE(o.value(QStringLiteral("money")).toDouble(), 2.5);
        QCOMPARE(json::exactInteger(o.value(QStringLiteral("small"))), std::optional<qint64>(3));

        const QVariantMap back = json::jsonToRow(o);
        QCOMPARE(back.value(QStringLiteral("id")).toLongLong(), qint64(1710000000000123456));
        // The type is checked beside the value, since an id that came back as a double could not
        // hold its last digits.
        QCOMPARE(back.value(QStringLiteral("id")).metaType(), QMetaType::fromType<qint64>());
        QVERIFY(back.value(QStringLiteral("remark")).isNull());
        QCOMPARE(back.value(QStringLiteral("money")).toDouble(), 2.5);
        QCOMPARE(back.value(QStringLiteral("empty")).toString(), QString(""));
        // A null variant also converts to an empty string, so the comparison above cannot tell the
        // two apart; this check does.
        QVERIFY(!back.value(QStringLiteral("empty")).isNull());
    }

    void valueText()
    {
        // A bare value is written as JSON, not as plain text: null becomes a word, ids keep their
        // digits, and strings gain quotes with inner quotes escaped.
        QCOMPARE(json::toText(QJsonValue(QJsonValue::Null)), QStringLiteral("null"));
        QCOMPARE(json::toText(parse("1710000000000123456")), QStringLiteral("1710000000000123456"));
        QCOMPARE(json::toText(QJsonValue(QStringLiteral("a\"b"))), QStringLiteral("\"a\\\"b\""));
        // A single bare value such as a number does decode, as parse relies on, but a second value
        // after it makes the whole text invalid.
        QVERIFY(!json::decodeValue(QStringLiteral("1, 2")).ok());
        QVERIFY(!json::decodeValue(QString()).ok());
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so the generated moc code has to be
// included below, after the class is complete.
ZV_TEST_MAIN(TestJsonRead)
#include "tst_json_read.moc"
