/*
 * Checks reading and writing of Currency and Card, chiefly which JSON types each field tolerates.
 * Tables of inputs go through fromJson(), where a bad field gives an error that starts with the
 * type's name and a missing object gives success without a value. Separate tests send filled
 * objects through a database row and back, and a card also through JSON text.
 */
#include "model/card.h"
#include "model/currency.h"
#include "model/json_utils.h"
#include "support/test_json.h"
#include "support/test_main.h"

using namespace zv;
using zv::test::jsonObject;

class TestCurrencyCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void currencyReading_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected"); // toString(), or "<none>"

        // The three fields a currency cannot do without. An object with none of its fields reads
        // as no currency, but one that lacks just the symbol or the sign is an error.
        const QString base = "'symbol':'USD','name':'Dollar','sign':'$'";
        QTest::newRow("empty object") << "{}" << true << "<none>";
        // The expected text lists its keys alphabetically, the order in which QJsonObject keeps
        // them. A new field therefore belongs at its sorted place, not at the end.
        QTest::newRow("defaults") << "{" + base + "}" << true
                                  << "{\"baseprice\":0,\"iscommon\":0,\"logo\":null,\"name\":\"Dollar\","
                                     "\"pricetime\":null,\"sign\":\"$\",\"symbol\":\"USD\",\"type\":0}";
        // Numeric text is accepted for 'iscommon' and 'baseprice', and 2.0 is read as the integer
        // 2. The tolerance has limits: letters as a price and text as a price time are errors
        // below.
        QTest::newRow("lenient numbers") << "{" + base + ",'iscommon':'1','type':2.0,'baseprice':'7.25',"
                                                         "'pricetime':1700000000,'logo':'l'}"
                                         << true
                                         << "{\"baseprice\":7.25,\"iscommon\":1,\"logo\":\"l\",\"name\":\"Dollar\","
                                            "\"pricetime\":1700000000,\"sign\":\"$\",\"symbol\":\"USD\",\"type\":2}";
        QTest::newRow("without symbol") << "{'name':'Dollar','sign':'$'}" << false << "";
        QTest::newRow("symbol null") << "{'symbol':null,'name':'Dollar','sign':'$'}" << false << "";
        QTest::newRow("without sign") << "{'symbol':'USD','name':'Dollar'}" << false << "";
        QTest::newRow("price of letters") << "{" + base + ",'baseprice':'abc'}" << false << "";
        QTest::newRow("price time text") << "{" + base + ",'pricetime':'1'}" << false << "";
        QTest::newRow("logo number") << "{" + base + ",'logo':1}" << false << "";
    }

    void currencyReading()
    {
        QFETCH(QString, input);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        const auto r = Currency::fromJson(jsonObject(input));
        QCOMPARE(r.ok(), ok);
        if (ok)
            QCOMPARE(r.hasValue() ? r->toString() : QStringLiteral("<none>"), expected);
        else
            QVERIFY(r.error().startsWith("Currency: "));
    }

    void currencySelection()
    {
        auto c = *Currency::fromJson(jsonObject("{'symbol':'EUR','name':'Euro','sign':'E'}"));
        c.setSelected(false);
        // Deselecting stores -1, not the 0 that a currency without 'iscommon' reads as, so code
        // that tests for "not 0" would take a deselected currency for a selected one.
        QCOMPARE(c.iscommon, -1);
        QCOMPARE(Currency::fromJson(json::rowToJson(c.toDbJson()))->iscommon, -1);
        c.setSelected(true);
        // Both states pass through a row and back, as the minus sign has to survive storage as
        // well.
        QCOMPARE(Currency::fromJson(json::rowToJson(c.toDbJson()))->iscommon, 1);
        QCOMPARE(json::rowToJson(c.toDbJson()), c.toJson());
    }

    void cardReading_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("id"); // -2 for no card

        // No id key means no card, but an unreadable or null id still gives a card, with id 0. The
        // column uses -2 for the first case so that the two cannot be confused.
        QTest::newRow("without id") << "{'userid':'u','type':1}" << true << qint64(-2);
        QTest::newRow("id as text") << "{'id':'42','userid':'u','type':1}" << true << qint64(42);
        QTest::newRow("id unreadable") << "{'id':'x','userid':'u','type':1}" << true << qint64(0);
        QTest::newRow("id null") << "{'id':null,'userid':'u','type':1}" << true << qint64(0);
        QTest::newRow("userid missing") << "{'id':1,'type':1}" << false << qint64(0);
        QTest::newRow("userid null") << "{'id':1,'userid':null,'type':1}" << false << qint64(0);
        QTest::newRow("type missing") << "{'id':1,'userid':'u'}" << false << qint64(0);
        // The type is strict where the id is lenient: '1' as text is an error, and so is a missing
        // type.
        QTest::newRow("type text") << "{'id':1,'userid':'u','type':'1'}" << false << qint64(0);
        QTest::newRow("bank number") << "{'id':1,'userid':'u','type':1,'bank':3}" << false << qint64(0);
        QTest::newRow("sort text") << "{'id':1,'userid':'u','type':1,'sort':'3'}" << false << qint64(0);
    }

    void cardReading()
    {
        QFETCH(QString, input);
        QFETCH(bool, ok);
        QFETCH(qint64, id);
        const auto r = Card::fromJson(jsonObject(input));
        QCOMPARE(r.ok(), ok);
        // The id column is compared for readable input only; its 0 in the failing rows has no
        // meaning.
        if (ok)
            QCOMPARE(r.hasValue() ? r->id : qint64(-2), id);
        else
            QVERIFY(r.error().startsWith("Card: "));
    }

    void cardRoundTrip()
    {
        Card c;
        c.id = 1710000000000123456;
        c.userid = "u1";
        c.type = 2;
        c.cardno = "6222000011112222";
        c.bank = "Bank";
        // Empty, not unset: the round trip must not turn an empty remark into null.
        c.remark = QString("");
        c.createtime = 1700000000;
        c.sort = 3;
        const auto back = Card::fromJson(json::rowToJson(c.toDbJson()));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back->toJson(), c.toJson());
        QVERIFY(!back->owner);
        QCOMPARE(back->remark, std::optional<QString>(""));
        // Fixes the number of written keys, so a field added to the JSON has to be counted here
        // too.
        QCOMPARE(c.toJson().size(), 9);
        // Goes through real text, where the parser must read the long id as an integer. As a
        // double it would be rounded to a multiple of 256 and the last digits would differ.
        const auto fromText = Card::fromJson(jsonObject(json::toText(c.toJson())));
        QCOMPARE(fromText->id, qint64(1710000000000123456));
    }
};

ZV_TEST_MAIN(TestCurrencyCard)
#include "tst_currency_card.moc"
