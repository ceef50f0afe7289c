// The service's JSON writer against Qt's: the stored records and the
// answers the app reads must stay byte for byte what Qt wrote before.

#include "server/json_text.h"
#include "support/test_main.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

using namespace zv::server;

namespace {

// The reference side of the comparisons. QJsonObject keeps its keys sorted, so both writers meet
// them in the same order whatever the order of insertion.
QByteArray byQt(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Builds a string from raw UTF-16 units. That way it can hold a NUL or half of a surrogate pair,
// which fromUtf8 could not deliver from valid text.
QString units(std::initializer_list<char16_t> list)
{
    QString s;
    for (const char16_t u : list)
        s.append(QChar(u));
    return s;
}

} // namespace

// Hands the same value to JsonText and to QJsonDocument and compares the bytes. The Qt in use sets
// the expected text, so a new case needs only an input.
class TestJsonText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesWhatQtWrites_data();
    void writesWhatQtWrites();
    void numbersAsQtWritesThem();
    void appendsAfterWhatIsThere();
};

void TestJsonText::writesWhatQtWrites_data()
{
    QTest::addColumn<QJsonObject>("object");
    QTest::newRow("empty") << QJsonObject{};
    // Covers both sides of the control range: 0x1f is the last unit that JSON demands be escaped,
    // 0x7f lies outside it. The key has a quote and a line break because keys need escaping as
    // values do.
    QTest::newRow("escapes") << QJsonObject{
        {QStringLiteral("s"), QStringLiteral("quote \" backslash \\ slash / \b\f\n\r\t end")},
        {QStringLiteral("controls"), units({0x0, 0x1, 0x1f, 0x7f, u'x'})},
        {QStringLiteral("key \"quoted\"\n"), true}};
    // Characters of two, three and four bytes in UTF-8; those of four are surrogate pairs in a
    // QString and have to be joined before encoding.
    QTest::newRow("non-ASCII text") << QJsonObject{
        {QStringLiteral("zh"), QString::fromUtf8("咖啡 早餐·午餐")},
        {QStringLiteral("two bytes"), QString::fromUtf8("é ß ©")},
        {QStringLiteral("pair"), QString::fromUtf8("😀 𝄞")},
        {QString::fromUtf8("键"), QString::fromUtf8("值")}};
    // Qt writes a surrogate without its pair as an escape.
    QTest::newRow("lone surrogates") << QJsonObject{
        {QStringLiteral("high at the end"), units({u'a', 0xd83d})},
        {QStringLiteral("high before text"), units({0xd83d, u'b'})},
        {QStringLiteral("low alone"), units({u'c', 0xde00, u'd'})},
        {QStringLiteral("two highs"), units({0xd83d, 0xd83d, 0xde00})}};
    // Empty containers stand inside the array, where a writer could misplace a comma or bracket.
    QTest::newRow("values and nesting") << QJsonObject{
        {QStringLiteral("null"), QJsonValue::Null},
        {QStringLiteral("yes"), true},
        {QStringLiteral("no"), false},
        {QStringLiteral("array"), QJsonArray{1, 2.5, QStringLiteral("x"), QJsonValue::Null, QJsonArray{}, QJsonObject{}}},
        {QStringLiteral("object"), QJsonObject{{QStringLiteral("inner"), QJsonObject{{QStringLiteral("deep"), -1}}}}},
        {QStringLiteral("empty text"), QString()}};
    // Integers of 64 bits are kept exactly, while doubles above 2^53 skip odd numbers, so 2^53 + 2
    // is the next one after 2^53. JSON has no NaN or infinity; Qt writes null for them.
    QTest::newRow("numbers") << QJsonObject{
        {QStringLiteral("zero"), 0},
        {QStringLiteral("minus zero"), -0.0},
        {QStringLiteral("id"), qint64(100000012345)},
        {QStringLiteral("largest"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("smallest"), std::numeric_limits<qint64>::min()},
        {QStringLiteral("2^53"), 9007199254740992.0},
        {QStringLiteral("2^53 + 2"), 9007199254740994.0},
        {QStringLiteral("amount"), 12.34},
        {QStringLiteral("limit"), -99999999.99},
        {QStringLiteral("tiny"), 5e-324},
        {QStringLiteral("small"), 0.0001},
        {QStringLiteral("1e15"), 1e15},
        {QStringLiteral("1e16"), 1e16},
        {QStringLiteral("above 1e16"), 18016504765762710.0},
        {QStringLiteral("huge"), 1e300},
        {QStringLiteral("nan"), std::nan("")},
        {QStringLiteral("infinity"), -std::numeric_limits<double>::infinity()}};
    // As the service reads a bill sent by the app: numbers as the parser keeps them.
    QTest::newRow("parsed bill") << QJsonDocument::fromJson(
        R"({"id":"1001","money":"12.50","cost":12.5,"time":1735700000000,"bookid":-1,"type":0,)"
        R"("remark":"咖啡\u0001","extra":{"rfds":{"1002":3.3},"big":12345678901234567890,"e":1e3},)"
        R"("images":[],"status":1,"pi":3.141592653589793})").object();
}

void TestJsonText::writesWhatQtWrites()
{
    QFETCH(QJsonObject, object);
    QCOMPARE(JsonText::compact(object), byQt(object));
    // Puts the object into an array with its first value beside it. An empty object has no first
    // value to read, so 1 takes its place.
    const QJsonArray array{object, object.isEmpty() ? QJsonValue(1) : QJsonValue(object.begin().value())};
    QCOMPARE(JsonText::compact(array), QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void TestJsonText::numbersAsQtWritesThem()
{
    // Amounts with two decimals, numbers of every size and any bits that make
    // a finite number: the shortest text has a different form by magnitude.
    QRandomGenerator random(20261218);
    QJsonArray numbers;
    for (int i = 0; i < 30000; ++i) {
        double d = 0;
        switch (i % 3) {
        case 0:
            // From -100000000.00 to 99999999.99 in steps of a cent: 10000001234 becomes 1234, then
            // 12.34. The cast to qint64 comes before the subtraction, which would wrap around in
            // unsigned arithmetic.
            d = double(qint64(random.generate64() % 20000000000ULL) - 10000000000LL) / 100.0;
            break;
        case 1:
            // A fraction from -0.5 up to but not including 0.5, scaled by a power of two from -80
            // to 79.
            d = std::ldexp(random.generateDouble() - 0.5, int(random.bounded(160)) - 80);
            break;
        default: {
            const quint64 bits = random.generate64();
            // Copying the bytes turns the bits into a double without breaking the aliasing rules.
            std::memcpy(&d, &bits, sizeof d);
            // Some bit patterns are NaN or infinity; they are replaced so that this array holds
            // finite numbers only.
            if (!std::isfinite(d))
                d = 1.0 / 3.0;
        }
        }
        numbers.append(d);
    }
    QCOMPARE(JsonText::compact(numbers), QJsonDocument(numbers).toJson(QJsonDocument::Compact));
}

// append() has to add to the end and leave the bytes already there alone. Head, bill and closing
// brace together must equal what Qt writes for the nested object.
void TestJsonText::appendsAfterWhatIsThere()
{
    const QJsonObject bill{{QStringLiteral("id"), 7}, {QStringLiteral("remark"), QString::fromUtf8("早餐")}};
    QByteArray out("{\"bill\":");
    JsonText::append(out, bill);
    out.append('}');
    QCOMPARE(out, byQt(QJsonObject{{QStringLiteral("bill"), bill}}));
}

ZV_TEST_MAIN(TestJsonText)
#include "tst_json_text.moc"
