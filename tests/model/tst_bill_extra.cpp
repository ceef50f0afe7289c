/*
 * Checks how the extension data of a bill is read from JSON, queried and written back. Literal
 * JSON goes through obj() and then BillExtra::fromJson, and the tests look at the fields, the
 * refund and reimbursement queries, and the output of toJson. They fix which malformed values are
 * tolerated and which fail the whole read, and which keys are left out when writing.
 */
#include "model/bill_extra.h"
#include "model/json_read.h"
#include "model/json_utils.h"
#include "support/test_main.h"

#include <QJsonArray>

using namespace zv;

namespace {

// Text that gives no object becomes an empty one without any message, so a typo in a literal
// behaves like {} and not like a parse error.
QJsonObject obj(const char* text)
{
    auto r = string_to_map(QJsonValue(QString::fromUtf8(text)));
    return r.hasValue() ? *r : QJsonObject();
}

// For input that is expected to be readable. A failure is only logged and a default BillExtra
// comes back, so tests of failures call fromJson themselves.
BillExtra read(const char* text)
{
    auto r = BillExtra::fromJson(obj(text));
    if (!r.ok())
        qWarning() << r.error();
    return r.hasValue() ? *r : BillExtra();
}

} // namespace

class TestBillExtra : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyObject()
    {
        const BillExtra e = read("{}");
        QCOMPARE(e.refundid, qint64(-1));
        QCOMPARE(e.refundsid, qint64(-1));
        // An absent bxsid reads as 0, unlike refundid and refundsid, which fall back to -1.
        QCOMPARE(e.bxsid, qint64(0));
        QCOMPARE(e.baoxiaov, -1.0);
        QCOMPARE(e.flag, 0);
        QVERIFY(!e.rfds);
        QVERIFY(!e.bxs);
        QVERIFY(!e.curr);
        // These four keys are written even at their defaults; the other fields are left out while
        // unset.
        const QJsonObject expected{{"baoxiaoed", 0}, {"baoxiaotime", 0}, {"baoxiaov", -1.0}, {"transfee", 0.0}};
        QCOMPARE(e.toJson(), expected);
        QCOMPARE(json::toText(e.toJson()),
                 QStringLiteral("{\"baoxiaoed\":0,\"baoxiaotime\":0,\"baoxiaov\":-1,\"transfee\":0}"));
    }

    void newExtensionWritesTheSameFourKeys()
    {
        // bxsid -1 of a new extension is not written either.
        QCOMPARE(BillExtra().toJson(), read("{}").toJson());
    }

    // Ids are JSON keys, hence texts, and are turned into integers on reading and back on writing.
    // The total is 5 + 2.5 = 7.5.
    void refunds()
    {
        const BillExtra e = read(R"({"rfds":{"123":5,"456":2.5}})");
        QVERIFY(e.rfds);
        const BillIdAmounts expected{{123, 5.0}, {456, 2.5}};
        QCOMPARE(*e.rfds, expected);
        QVERIFY(e.hasRefunded());
        QCOMPARE(e.getRefundBillIds(), (QList<qint64>{123, 456}));
        QCOMPARE(e.getRefundCount(), 2);
        QCOMPARE(e.getTotalRefundMoney(), 7.5);
        const QJsonObject written = e.toJson().value("rfds").toObject();
        QCOMPARE(written, (QJsonObject{{"123", 5.0}, {"456", 2.5}}));
    }

    // An empty list, an empty object and null all read as no map at all, not as a map of size 0.
    // One bad amount in either map fails the whole extension.
    void mapReading_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("count");

        QTest::newRow("empty list") << R"({"rfds":[],"bxs":[]})" << true << false << 0;
        QTest::newRow("empty object") << R"({"rfds":{},"bxs":{}})" << true << false << 0;
        QTest::newRow("null") << R"({"rfds":null,"bxs":null})" << true << false << 0;
        QTest::newRow("text amount in bxs fails") << R"({"rfds":{"7":1},"bxs":{"8":"x"}})" << false << false << 0;
        // A key that is no number does not drop its entry: the amount is kept under id 0, so two
        // entries remain.
        QTest::newRow("unreadable key reads as 0") << R"({"rfds":{"ab":1,"7":2},"bxs":null})" << true << true
                                                   << 2;
        QTest::newRow("non-empty list fails") << R"({"rfds":[1]})" << false << false << 0;
        QTest::newRow("number fails") << R"({"rfds":5})" << false << false << 0;
        QTest::newRow("text amount fails") << R"({"rfds":{"1":"2"}})" << false << false << 0;
    }

    void mapReading()
    {
        QFETCH(QString, input);
        QFETCH(bool, ok);
        QFETCH(bool, present);
        QFETCH(int, count);
        // The temporary byte array lives until the end of this statement, long enough for obj() to
        // read from its pointer.
        const auto r = BillExtra::fromJson(obj(input.toUtf8().constData()));
        QCOMPARE(r.ok(), ok);
        // A failed result holds no value, so the checks below must not dereference it.
        if (!ok)
            return;
        QCOMPARE(bool(r->rfds), present);
        if (present)
            QCOMPARE(r->rfds->size(), count);
        QCOMPARE(r->hasRefunded(), present);
    }

    // With refundid and refundv both present the older form hides the map: one id and a total of
    // 3, not the 4 + 5 of rfds.
    void olderRefundForm()
    {
        const BillExtra e = read(R"({"refundid":9,"refundv":3,"rfds":{"1":4,"2":5}})");
        QCOMPARE(e.getRefundBillIds(), QList<qint64>{9});
        QCOMPARE(e.getRefundCount(), 1);
        QCOMPARE(e.getTotalRefundMoney(), 3.0);
        QVERIFY(e.hasRefunded());
        const QJsonObject w = e.toJson();
        QCOMPARE(w.value("refundid"), QJsonValue(9));
        QCOMPARE(w.value("refundv"), QJsonValue(3.0));

        // Without an amount the older form counts as no refund anywhere.
        const BillExtra noAmount = read(R"({"refundid":9})");
        QVERIFY(!noAmount.refundv);
        QVERIFY(!noAmount.hasRefunded());
        QCOMPARE(noAmount.getRefundBillIds(), QList<qint64>());
        QCOMPARE(noAmount.getRefundCount(), 0);
        QCOMPARE(noAmount.getTotalRefundMoney(), 0.0);
        QVERIFY(!noAmount.toJson().contains("refundid"));

        // refundv must be a real number; unlike baoxiaov and transfee, it is not accepted as text.
        QVERIFY(!BillExtra::fromJson(obj(R"({"refundid":9,"refundv":"3"})")).ok());
    }

    // Integer fields fall back to their default when unreadable. The fee is stricter: numeric text
    // is accepted, but letters or a boolean fail the read.
    void leniencyAndFailures_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");

        QTest::newRow("numbers as texts") << R"({"baoxiaoed":"1","baoxiaov":"2.5","transfee":"3","flag":"3"})"
                                          << true;
        QTest::newRow("float flag truncated") << R"({"flag":3.7})" << true;
        QTest::newRow("unreadable int gives default") << R"({"baoxiaoed":"x","bxsid":true})" << true;
        QTest::newRow("fee of letters fails") << R"({"transfee":"abc"})" << false;
        QTest::newRow("fee boolean fails") << R"({"transfee":true})" << false;
        QTest::newRow("curr null") << R"({"curr":null})" << true;
        QTest::newRow("curr list fails") << R"({"curr":[]})" << false;
        QTest::newRow("curr code number fails") << R"({"curr":{"ss":1}})" << false;
        QTest::newRow("curr amount text") << R"({"curr":{"ss":"CNY","sv":"10.5"}})" << true;
    }

    void leniencyAndFailures()
    {
        QFETCH(QString, input);
        QFETCH(bool, ok);
        const auto r = BillExtra::fromJson(obj(input.toUtf8().constData()));
        QCOMPARE(r.ok(), ok);
        QCOMPARE(r.hasValue(), ok);
        // The prefix names the class in which reading failed, and callers can see it in the error
        // text.
        if (!ok)
            QVERIFY(r.error().startsWith("BillExtra: "));
    }

    void lenientValues()
    {
        const BillExtra e = read(R"({"baoxiaoed":"1","baoxiaov":"2.5","transfee":"3","flag":3.7,"bxsid":"12"})");
        QCOMPARE(e.baoxiaoed, 1);
        QCOMPARE(e.baoxiaov, 2.5);
        QCOMPARE(e.transfee, 3.0);
        QCOMPARE(e.flag, 3);
        QCOMPARE(e.bxsid, qint64(12));
    }

    // Flags combine as bits: 3 satisfies both constants, while 2 does not satisfy kFlagNotCount. A
    // flag of 0 is not written.
    void flags()
    {
        BillExtra e;
        e.flag = 3;
        QVERIFY(e.isHasFlag(BillExtra::kFlagNotCount));
        QVERIFY(e.isHasFlag(BillExtra::kFlagNotBudget));
        e.flag = 0;
        QVERIFY(!e.isHasFlag(BillExtra::kFlagNotCount));
        QVERIFY(!e.toJson().contains("flag"));
        e.flag = 2;
        QVERIFY(!e.isHasFlag(BillExtra::kFlagNotCount));
        QCOMPARE(e.toJson().value("flag"), QJsonValue(2));
    }

    // The 19-digit ids lie above 2^53, where a double can no longer hold every integer, so a
    // detour through double on reading or writing would change their last digits and fail these
    // comparisons.
    void fullRoundTrip()
    {
        const char* text = R"({"baoxiaoed":1,"baoxiaotime":1700000000,"baoxiaov":12.5,"transfee":-2,)"
                           R"("curr":{"ss":"USD","sv":10,"ts":"CNY","tv":72.1,"bs":null,"bv":0},)"
                           R"("rfds":{"1710000000000123456":1.5},"refundsid":1710000000000654321,"flag":1,)"
                           R"("bxs":{"1710000000000000001":3},"bxsid":1710000000000000002})";
        const BillExtra e = read(text);
        QCOMPARE(e.rfds->first().first, qint64(1710000000000123456));
        QCOMPARE(e.refundsid, qint64(1710000000000654321));
        QCOMPARE(e.curr->targetSymbol, std::optional<QString>("CNY"));
        QVERIFY(!e.curr->baseSymbol);
        QCOMPARE(e.toJson(), obj(text));
        // Reads the written text once more, so the serialised form is covered too and not only the
        // JSON object in memory.
        QCOMPARE(read(json::toText(e.toJson()).toUtf8().constData()), e);
        QCOMPARE(e.getBaoxiaoEDBillIds(), QList<qint64>{1710000000000000001});
        QCOMPARE(e.getBaoxiaoEDCount(), 1);
        QVERIFY(e.hasBaoXiaoEdV2());
    }

    // Unlike BillExtra, nothing is left out here: unset codes are written as null and amounts as
    // 0. The text form has its keys in alphabetical order, the order QJsonObject keeps.
    void currencyExtraWritesEveryKey()
    {
        const CurrencyExtra c;
        QCOMPARE(c.toJson(), (QJsonObject{{"ss", QJsonValue::Null}, {"sv", 0.0}, {"ts", QJsonValue::Null},
                                          {"tv", 0.0}, {"bs", QJsonValue::Null}, {"bv", 0.0}}));
        QCOMPARE(c.toString(), QStringLiteral("{\"bs\":null,\"bv\":0,\"ss\":null,\"sv\":0,\"ts\":null,\"tv\":0}"));
    }
};

ZV_TEST_MAIN(TestBillExtra)
#include "tst_bill_extra.moc"
