/*
 * Checks how Category and CategoryIcon are read from JSON and written to JSON and database rows.
 * Reading has three outcomes that the tests keep apart: an error, success without a value, and
 * success with a value. Round trips go through toDbJson() and json::rowToJson() back into
 * fromJson(), so the row format and the reader must change together.
 */
#include "model/category.h"
#include "model/category_icon.h"
#include "model/json_utils.h"
#include "support/test_json.h"
#include "support/test_main.h"

using namespace zv;
using zv::test::jsonObject;

class TestCategory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reading_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected"); // toString() of the result, "<none>" for no category

        QTest::newRow("empty object") << "{}" << true << "<none>";
        // A missing id key means no category, even with a name and type present. An id that is
        // present but null does give a category, as the "book id null" row shows.
        QTest::newRow("without id") << "{'name':'Food','type':0}" << true << "<none>";
        QTest::newRow("defaults") << "{'id':5,'type':1}" << true
                                  << "id=5;name=null;level=1;parent_id=-1;sort=null;bookid=-1;type=1";
        // Missing and null differ for the parent id and the level: missing gives the defaults -1
        // and 1, null stays null. The book id has no such difference and becomes -1 both ways.
        QTest::newRow("parent id null") << "{'id':5,'type':0,'parentid':null}" << true
                                        << "id=5;name=null;level=1;parent_id=null;sort=null;bookid=-1;type=0";
        QTest::newRow("level null") << "{'id':5,'type':0,'level':null}" << true
                                    << "id=5;name=null;level=null;parent_id=-1;sort=null;bookid=-1;type=0";
        // Text is accepted for the book id if it is a number, while the same text as id is an
        // error further down.
        QTest::newRow("book id text") << "{'id':5,'type':0,'bookid':'5'}" << true
                                      << "id=5;name=null;level=1;parent_id=-1;sort=null;bookid=5;type=0";
        QTest::newRow("book id null") << "{'id':null,'type':0,'bookid':null,'name':'A','sort':3}" << true
                                      << "id=null;name=A;level=1;parent_id=-1;sort=3;bookid=-1;type=0";
        QTest::newRow("book id bad text") << "{'id':5,'type':0,'bookid':'x'}" << false << "";
        QTest::newRow("type missing") << "{'id':5}" << false << "";
        QTest::newRow("type null") << "{'id':5,'type':null}" << false << "";
        QTest::newRow("id text") << "{'id':'5','type':0}" << false << "";
        QTest::newRow("name number") << "{'id':5,'type':0,'name':1}" << false << "";
        QTest::newRow("sublist object") << "{'id':5,'type':0,'sublist':{}}" << false << "";
        QTest::newRow("sublist entry text") << "{'id':5,'type':0,'sublist':['x']}" << false << "";
        // The entry has an id but no type, and that one bad entry fails the whole category. Empty
        // entries are merely skipped, see subList().
        QTest::newRow("sublist entry bad") << "{'id':5,'type':0,'sublist':[{'id':6}]}" << false << "";
    }

    void reading()
    {
        QFETCH(QString, input);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        const auto r = Category::fromJson(jsonObject(input));
        QCOMPARE(r.ok(), ok);
        // A result can be ok and still hold nothing, so hasValue() has to be asked before the
        // category is used.
        if (ok)
            QCOMPARE(r.hasValue() ? r->toString() : QStringLiteral("<none>"), expected);
        else
            QVERIFY(r.error().startsWith("Category: "));
    }

    // Null and missing both read as 1; an explicit 0 must not be mistaken for missing.
    void editable()
    {
        QCOMPARE(Category::fromJson(jsonObject("{'id':1,'type':0,'editable':null}"))->editable, std::optional<int>(1));
        QCOMPARE(Category::fromJson(jsonObject("{'id':1,'type':0}"))->editable, std::optional<int>(1));
        QCOMPARE(Category::fromJson(jsonObject("{'id':1,'type':0,'editable':0}"))->editable, std::optional<int>(0));
    }

    void subList()
    {
        // Of the five entries, {} and null are dropped without an error, which leaves 2, 3 and 4.
        // That is why index 1 holds id 3.
        const auto top = Category::fromJson(
            jsonObject("{'id':1,'type':0,'sublist':[{'id':2,'type':0,'level':2,'parentid':1},{},null,"
                       "{'id':3,'type':0,'level':2,'parentid':1},{'id':4,'type':0,'level':2,'parentid':1}]}"));
        QVERIFY2(top.ok(), qPrintable(top.error()));
        QCOMPARE(top->subList->size(), 3);
        QCOMPARE(top->getSubListCount(), 3);
        QCOMPARE(top->subList->at(1).id, std::optional<qint64>(3));
        QVERIFY(!top->toJson().contains("sublist"));

        // A list whose entries were all dropped stays present but empty; it does not turn into a
        // missing list.
        const auto emptySubs = Category::fromJson(jsonObject("{'id':1,'type':0,'sublist':[{},null]}"));
        QVERIFY(emptySubs->subList);
        QVERIFY(emptySubs->subList->isEmpty());
        QCOMPARE(emptySubs->getSubListCount(), 0);

        QCOMPARE(Category::fromJson(jsonObject("{'id':1,'type':0}"))->getSubListCount(), 0);
        // The copy is a level 2 category with parent 1. Its count is 0 although it holds three
        // entries, so getSubListCount() is not simply the size of the list.
        Category second = top->subList->first();
        second.subList = top->subList;
        QCOMPARE(second.getSubListCount(), 0);
    }

    void writing()
    {
        Category c(QStringLiteral("Food"), Category::kTypeSpend);
        // Doubles of this size are 256 apart and this id lies between two of them, so a step that
        // passes it through a double changes its last digits and fails the comparison.
        c.id = 1710000000000123456;
        // Overrides the default of -1, to check that an unset parent is written as null and comes
        // back as null instead of -1.
        c.parentid = std::nullopt;
        const QJsonObject j = c.toJson();
        QCOMPARE(j, jsonObject("{'id':1710000000000123456,'name':'Food','type':0,'sort':null,'icon':null,"
                               "'userid':null,'parentid':null,'editable':1,'level':1,'bookid':-1}"));
        const auto back = Category::fromJson(json::rowToJson(c.toDbJson()));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back->toJson(), j);
    }

    void icons()
    {
        // The value of 'group' wins over 'groupname', so 'x' is discarded. The null name is then
        // left out of the row instead of being stored as null.
        const auto server = CategoryIcon::fromJson(jsonObject("{'group':'Food','groupname':'x','name':null,'icon':'u'}"));
        QVERIFY(server.ok());
        QCOMPARE(server->groupname, std::optional<QString>("Food"));
        QVERIFY(server->isGroup());
        const QVariantMap row = server->toDbJson();
        QCOMPARE(row.value("groupname").toString(), QStringLiteral("Food"));
        QVERIFY(!row.contains("name"));
        const auto back = CategoryIcon::fromJson(json::rowToJson(row));
        QCOMPARE(back->groupname, std::optional<QString>("Food"));

        // With 'group' null, 'groupname' is used, here as an empty text. That text is kept as
        // such, yet it does not make the icon a group.
        const auto icon = CategoryIcon::fromJson(jsonObject("{'group':null,'groupname':'','name':'Bus','icon':'b'}"));
        QCOMPARE(icon->groupname, std::optional<QString>(""));
        QVERIFY(!icon->isGroup());
        QCOMPARE(icon->toJson(), jsonObject("{'icon':'b','groupname':'','name':'Bus'}"));
        // An unset icon is still written as null, while unset group name and name leave no key at
        // all.
        QCOMPARE(CategoryIcon().toJson(), jsonObject("{'icon':null}"));
        QVERIFY(!CategoryIcon::fromJson(jsonObject("{'group':5}")).ok());
    }
};

ZV_TEST_MAIN(TestCategory)
#include "tst_category.moc"
