/*
 * Checks how RepeatTask, RepeatConfig and RepeatEnd are read from JSON and written back, both as
 * nested JSON and as a database row. Input text goes through jsonObject into fromJson, whose
 * result carries either a value or an error text. The tests then look at single fields, or send
 * the value out by toJson or toDbJson and read it in again. A failed QVERIFY or QCOMPARE leaves
 * the test function, so the ok() checks must stand before the fields they guard.
 */
#include "model/json_utils.h"
#include "model/repeat_task.h"
#include "support/test_json.h"
#include "support/test_main.h"

#include <QJsonArray>

using namespace zv;
using zv::test::jsonObject;

class TestRepeatTask : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reading_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");

        // The smallest data block that is accepted: a repeat with a type. It has no outer braces,
        // so a row can splice it in beside 'type' or, for the missing type, use it alone.
        const QString data = "'data':{'repeat':{'type':'day'}}";
        QTest::newRow("minimal") << "{'type':0}" << true;
        QTest::newRow("with data") << "{'type':1," + data + "}" << true;
        // Here data is a string holding the object's JSON text, the shape toDbJson gives it, so
        // fromJson has to take both shapes. The next row covers the text null, which toDbJson
        // writes for a task without data.
        QTest::newRow("data text") << "{'type':1,'data':'{\\\"repeat\\\":{\\\"type\\\":\\\"day\\\"}}'}"
                                   << true;
        QTest::newRow("data text null") << "{'type':1,'data':'null'}" << true;
        // type is required and must be a number: absent, null and a quoted 0 all fail. status and
        // id may be left out, yet fail when given as text.
        QTest::newRow("type missing") << "{" + data + "}" << false;
        QTest::newRow("type null") << "{'type':null}" << false;
        QTest::newRow("type text") << "{'type':'0'}" << false;
        QTest::newRow("status text") << "{'type':0,'status':'1'}" << false;
        QTest::newRow("id text") << "{'type':0,'id':'5'}" << false;
        // Leaving data out is fine, but once it is an object it needs a repeat object with a type,
        // so even {} fails.
        QTest::newRow("data without repeat") << "{'type':0,'data':{'start':'2024-01-01'}}" << false;
        QTest::newRow("data empty") << "{'type':0,'data':{}}" << false;
        QTest::newRow("repeat null") << "{'type':0,'data':{'repeat':null}}" << false;
        QTest::newRow("repeat text") << "{'type':0,'data':{'repeat':'day'}}" << false;
        QTest::newRow("repeat type missing") << "{'type':0,'data':{'repeat':{'value':[]}}}" << false;
        QTest::newRow("repeat value object")
            << "{'type':0,'data':{'repeat':{'type':'day','value':{}}}}" << false;
        QTest::newRow("end text") << "{'type':0,'data':{'repeat':{'type':'day'},'end':'x'}}" << false;
        QTest::newRow("end count text")
            << "{'type':0,'data':{'repeat':{'type':'day'},'end':{'count':'3'}}}" << false;
        QTest::newRow("money letters")
            << "{'type':0,'data':{'repeat':{'type':'day'},'money':'abc'}}" << false;
        // money is looser than the end count: text that reads as a number passes, while a count of
        // '3' is refused.
        QTest::newRow("money text") << "{'type':0,'data':{'repeat':{'type':'day'},'money':'12.5'}}" << true;
        QTest::newRow("category bad")
            << "{'type':0,'data':{'repeat':{'type':'day'},'category':'{x'}}" << false;
        QTest::newRow("images number") << "{'type':0,'data':{'repeat':{'type':'day'},'images':[1]}}" << false;
    }

    void reading()
    {
        QFETCH(QString, input);
        QFETCH(bool, ok);
        const auto r = RepeatTask::fromJson(jsonObject(input));
        QCOMPARE(r.ok(), ok);
        // A fault deep inside, such as a bad end count, must still be reported under the outer
        // type's name.
        if (!ok)
            QVERIFY(r.error().startsWith("RepeatTask"));
    }

    void ruleValues()
    {
        // The numbers come out as the strings "1", "15" and "32"; 32 passes because reading does
        // not check the range of a month's days. A null money becomes 0, a negative fee is kept,
        // and the absent billflag becomes 0.
        const auto r = RepeatTask::fromJson(jsonObject(
            "{'type':0,'data':{'repeat':{'type':'month','value':[1,15,32]},'money':null,'fee':-2}}"));
        QVERIFY2(r.ok(), qPrintable(r.error()));
        QCOMPARE(r->data->repeat->type, QStringLiteral("month"));
        QCOMPARE(r->data->repeat->value, (QStringList{"1", "15", "32"}));
        QCOMPARE(r->data->money, 0.0);
        QCOMPARE(r->data->fee, -2.0);
        QCOMPARE(r->data->billflag, 0);

        // A null element is not dropped but becomes the text "null", so the list keeps its length.
        // A null in place of the whole list gives an empty list, written back as [] and not as
        // null.
        const auto mixed = RepeatConfig::fromJson(jsonObject("{'type':'year','value':['3-15',null]}"));
        QCOMPARE(mixed->value, (QStringList{"3-15", "null"}));
        const auto noValue = RepeatConfig::fromJson(jsonObject("{'type':'day','value':null}"));
        QVERIFY(noValue->value.isEmpty());
        QCOMPARE(noValue->toJson().value("value"), QJsonValue(QJsonArray()));
    }

    void ends()
    {
        // An end goes by date only when the date has text: a missing date and '' both leave
        // byDate() false. A null count reads as 0, while -1 is kept unchanged.
        const auto none = RepeatEnd::fromJson(jsonObject("{'count':null}"));
        QCOMPARE(none->count, 0);
        QVERIFY(!none->byDate());
        QVERIFY(!RepeatEnd::fromJson(jsonObject("{'date':''}"))->byDate());
        const auto byDate = RepeatEnd::fromJson(jsonObject("{'date':'2024-12-31','count':-1}"));
        QVERIFY(byDate->byDate());
        QCOMPARE(byDate->count, -1);
        QCOMPARE(RepeatEnd::fromJson(byDate->toJson())->toJson(), byDate->toJson());
    }

    void constructorDefaults()
    {
        const RepeatTask t;
        QCOMPARE(t.type, 0);
        QVERIFY(!t.status);
        // Unset fields are still written, so a fresh task has nine keys. Its absent data is a real
        // null in toJson but the string "null" in toDbJson.
        QCOMPARE(t.toJson().size(), 9);
        QCOMPARE(t.toJson().value("data"), QJsonValue(QJsonValue::Null));
        QCOMPARE(t.toDbJson().value("data"), QVariant(QStringLiteral("null")));
    }

    void rowFormNestsCategory()
    {
        // Both ids lie above 2^53, where a double no longer holds every integer: passing through
        // one would turn the ending 123456 into 123392. The exact comparisons below would catch
        // that.
        const auto r = RepeatTask::fromJson(jsonObject(
            "{'id':1710000000000123456,'userid':'u1','createtime':1700000000,'updatetime':1700000100,'type':"
            "2,"
            "'count':3,'status':1,'packid':1710000000000654321,'data':{'start':'2024-01-05',"
            "'end':{'date':null,'count':12},'repeat':{'type':'week','value':['1','5']},'cateid':null,"
            "'fromid':11,'targetid':12,'remark':'rent','images':['k1'],'bookid':-1,'money':1200.5,'fee':1.5,"
            "'time':'09:30','category':{'id':5,'type':0,'name':'Home'},'billflag':3}}"));
        QVERIFY2(r.ok(), qPrintable(r.error()));
        QCOMPARE(r->taskId, std::optional<qint64>(1710000000000123456));
        QCOMPARE(r->data->category->name, std::optional<QString>("Home"));

        const QVariantMap row = r->toDbJson();
        QCOMPARE(row.value("data").metaType().id(), QMetaType::QString);
        // The category travels inside the JSON text of "data".
        QVERIFY(row.value("data").toString().contains("\"category\":{"));
        const auto back = RepeatTask::fromJson(json::rowToJson(row));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back->toJson(), r->toJson());
        QCOMPARE(back->data->category->name, std::optional<QString>("Home"));
        QCOMPARE(back->data->end->count, 12);
        QCOMPARE(back->data->images, std::optional<QStringList>(QStringList{"k1"}));
        QCOMPARE(back->packId, std::optional<qint64>(1710000000000654321));

        const QJsonObject data = r->toJson().value("data").toObject();
        // Fourteen matches the keys of the input's data, the null cateid among them. Unlike the
        // row form, toJson leaves data, category and repeat as nested objects.
        QCOMPARE(data.size(), 14);
        QVERIFY(data.value("category").isObject());
        QVERIFY(data.value("repeat").isObject());
    }

    void categoryAsText()
    {
        const auto r = RepeatTask::fromJson(jsonObject(
            "{'type':0,'data':{'repeat':{'type':'day'},'category':'{\\\"id\\\":5,\\\"type\\\":1}'}}"));
        QVERIFY2(r.ok(), qPrintable(r.error()));
        QCOMPARE(r->data->category->type, 1);
        // An empty category object means no category and is no error, in contrast to an empty data
        // object.
        const auto empty =
            RepeatTask::fromJson(jsonObject("{'type':0,'data':{'repeat':{'type':'day'},'category':{}}}"));
        QVERIFY(empty.ok());
        QVERIFY(!empty->data->category);
    }
};

// Q_OBJECT is used in a .cpp, so the moc output has to be included after the class; without it the
// meta-object code would not be linked in.
ZV_TEST_MAIN(TestRepeatTask)
#include "tst_repeat_task.moc"
