/*
 * Checks how import packs and import platforms are read from JSON: which fields may be absent or
 * null, which accept another type, and which make the reading fail. The result is tested with ok()
 * before its value or its error() text is used. One bad bill inside billlist is enough to refuse
 * the whole pack.
 */
#include "model/import_pack.h"
#include "model/import_platform.h"
#include "support/test_json.h"
#include "support/test_main.h"

using namespace zv;
using zv::test::jsonObject;

class TestImportPack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyPack()
    {
        const auto p = ImportPack::fromJson(jsonObject("{}"));
        QVERIFY2(p.ok(), qPrintable(p.error()));
        QCOMPARE(p->id, qint64(-1));
        QCOMPARE(p->count, qint64(0));
        QVERIFY(p->billlist.isEmpty());
        QVERIFY(p->new_accounts.isEmpty());
        QVERIFY(p->new_spend_cates.isEmpty());
        QVERIFY(p->new_income_cates.isEmpty());
        QVERIFY(!p->info);
        QVERIFY(!p->name);
    }

    void fullPack()
    {
        const auto p = ImportPack::fromJson(jsonObject(
            "{'id':'77','name':'Alipay','time':1700000000,'count':null,'spend_count':2,'income_count':null,"
            "'transfer_count':0,'baoxiao_count':null,'new_accounts':['Card',null,5],'new_spend_cates':[],"
            "'new_income_cates':['Salary'],'info':{'name':'file.csv'},"
            "'billlist':[{'id':1710000000000123456,'type':0,'userid':'u','time':1700000000,'money':5.5,"
            "'remark':12,'catename':'Food','extra':'{\\'flag\\':1}'},"
            "{'id':2,'type':1,'userid':'u','time':1,'status':'2','cateid':9,'createtime':'3','remark':null}]}"));
        QVERIFY2(p.ok(), qPrintable(p.error()));
        // The id is accepted as text. A null count becomes 0, while a null income_count stays
        // without a value, so the two must not be handled alike.
        QCOMPARE(p->id, qint64(77));
        QCOMPARE(p->count, qint64(0));
        QCOMPARE(p->spend_count, std::optional<qint64>(2));
        QVERIFY(!p->income_count);
        // From 'Card', null and 5, the null is skipped and the number turns into text.
        QCOMPARE(p->new_accounts, (QStringList{"Card", "5"}));
        QCOMPARE(p->new_income_cates, QStringList{"Salary"});
        QCOMPARE(p->info->name, std::optional<QString>("file.csv"));
        QCOMPARE(p->billlist.size(), 2);

        const ImportBill& a = p->billlist.at(0);
        // Ids this large do not fit a double exactly: going through one would give
        // 1710000000000123392.
        QCOMPARE(a.id, qint64(1710000000000123456));
        QCOMPARE(a.remark, std::optional<QString>("12"));
        QCOMPARE(a.catename, std::optional<QString>("Food"));
        QCOMPARE(a.status, 1);
        // An absent cateid is read as -1 inside the optional, not as an empty optional. The status
        // falls back to 1 in the same way.
        QCOMPARE(a.cateid, std::optional<qint64>(-1));
        QCOMPARE(a.money, 5.5);
        QCOMPARE(a.bookId, qint64(-1));
        QCOMPARE(a.assetid, qint64(-1));
        QCOMPARE(a.fromid, qint64(-1));
        QCOMPARE(a.targetid, qint64(-1));
        QCOMPARE(a.packId, qint64(-1));
        QCOMPARE(a.platform, 0);
        QVERIFY(!a.images);
        // The input gives extra as a text that holds JSON of its own, with flag 1.
        QVERIFY(a.isNotCount());

        const ImportBill& b = p->billlist.at(1);
        // Status and createtime come as text here and are still read as numbers.
        QCOMPARE(b.status, 2);
        QCOMPARE(b.cateid, std::optional<qint64>(9));
        QCOMPARE(b.createtime, qint64(3));
        QCOMPARE(b.money, 0.0);
        QVERIFY(!b.remark);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("input");

        QTest::newRow("bill entry not an object") << "{'billlist':[1]}";
        QTest::newRow("billlist object") << "{'billlist':{}}";
        QTest::newRow("bill without id") << "{'billlist':[{'type':0,'userid':'u','time':1}]}";
        QTest::newRow("bill without userid") << "{'billlist':[{'id':1,'type':0,'time':1}]}";
        QTest::newRow("bill without time") << "{'billlist':[{'id':1,'type':0,'userid':'u'}]}";
        QTest::newRow("bill money text") << "{'billlist':[{'id':1,'type':0,'userid':'u','time':1,'money':'1'}]}";
        // A number is refused for catename, although the remark in fullPack() takes one.
        QTest::newRow("bill catename number") << "{'billlist':[{'id':1,'type':0,'userid':'u','time':1,'catename':1}]}";
        QTest::newRow("accounts text") << "{'new_accounts':'Card'}";
        // Null is not the same as absent: emptyPack() shows that a missing list is read as empty.
        QTest::newRow("accounts null") << "{'new_accounts':null}";
        QTest::newRow("count text") << "{'count':'3'}";
        QTest::newRow("baoxiao_count text") << "{'baoxiao_count':'3'}";
        QTest::newRow("info list") << "{'info':[]}";
        QTest::newRow("name number") << "{'name':5}";
    }

    void failures()
    {
        QFETCH(QString, input);
        const auto r = ImportPack::fromJson(jsonObject(input));
        QVERIFY(!r.ok());
        QVERIFY(!r.hasValue());
        // The prefix names the pack even when the fault lies in one of its bills.
        QVERIFY2(r.error().startsWith("ImportPack: "), qPrintable(r.error()));
    }

    void platform()
    {
        const auto p = ImportPlatform::fromJson(jsonObject("{'name':'WeChat','icon':null,'id':3}"));
        QVERIFY(p.ok());
        QCOMPARE(p->id, std::optional<qint64>(3));
        QVERIFY(!p->icon);
        // Unlike the id of a pack, a platform id given as text is refused.
        QVERIFY(!ImportPlatform::fromJson(jsonObject("{'id':'3'}")).ok());
    }
};

ZV_TEST_MAIN(TestImportPack)
#include "tst_import_pack.moc"
