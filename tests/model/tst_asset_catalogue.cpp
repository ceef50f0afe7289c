/*
 * Tests the models that hold the asset type catalogue, banks and the counts read before an asset
 * is deleted. Rows pass through jsonObject and a model's fromJson, and ok() is checked before the
 * value is used. Wrapper and bank rows are also written out and read back, so writer and reader
 * must agree on one form. The tests share no state and need no order.
 */
#include "i18n/s.h"
#include "model/asset_delete_check.h"
#include "model/asset_type_group.h"
#include "model/bank.h"
#include "model/json_utils.h"
#include "support/test_json.h"
#include "support/test_main.h"

using namespace zv;
using test::jsonObject;

namespace {

// Leaves type unset, which is what makes the row a heading.
AssetTypeWrapper heading(const QString& name)
{
    AssetTypeWrapper w;
    w.name = name;
    return w;
}

AssetTypeWrapper kind(const QString& name, int type, int stype)
{
    AssetType t;
    t.name = name;
    t.type = type;
    t.stype = stype;
    AssetTypeWrapper w;
    w.name = name;
    w.type = t;
    return w;
}

} // namespace

class TestAssetCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A heading opens a group, and the kinds after it join until the next heading. Orphan stands
    // before the first heading, so it lands in no group: the result is Cash with Wallet and Debit,
    // then Credit with Visa.
    void groupsFollowHeadings()
    {
        const QList<AssetTypeWrapper> catalogue{kind("Orphan", 1, 11), heading("Cash"),
                                                kind("Wallet", 1, 11), kind("Debit", 1, 12),
                                                heading("Credit"),     kind("Visa", 2, 21)};
        const QList<AssetTypeGroup> groups = AssetTypeGroup::fromCatalogue(catalogue);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].name, std::optional<QString>("Cash"));
        QCOMPARE(groups[0].list->size(), 2);
        QCOMPARE(groups[0].list->at(1).name, std::optional<QString>("Debit"));
        QCOMPARE(groups[1].list->size(), 1);
        // A group built from a name alone has no list at all, so test list before using it.
        QVERIFY(!AssetTypeGroup(QStringLiteral("empty")).list);
    }

    void wrapperRows_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("isHeading");
        QTest::newRow("type text null") << "{'name':'Cash','type':'null'}" << true;
        QTest::newRow("type null") << "{'name':'Cash','type':null}" << true;
        QTest::newRow("type absent") << "{'name':'Cash'}" << true;
        QTest::newRow("type empty list") << "{'name':'Cash','type':[]}" << true;
        // Here type is a JSON object held as text inside the row, hence the escaped quotes.
        QTest::newRow("type as text") << "{'name':'x','type':'{\\\"type\\\":1,\\\"stype\\\":12}'}" << false;
        QTest::newRow("type as object") << "{'name':'x','type':{'type':1,'stype':12,'c':'#fff'}}" << false;
    }

    void wrapperRows()
    {
        QFETCH(QString, row);
        QFETCH(bool, isHeading);
        const auto w = AssetTypeWrapper::fromJson(jsonObject(row));
        QVERIFY2(w.ok(), qPrintable(w.error()));
        QCOMPARE(w->isHeading(), isHeading);
        // Writing settles on one form: type goes out as text in both cases, with the word null for
        // a heading. The reader has to accept that form again.
        const QJsonObject written = w->toJson();
        QVERIFY(written.value("type").isString());
        if (isHeading)
            QCOMPARE(written.value("type").toString(), QStringLiteral("null"));
        const auto back = AssetTypeWrapper::fromJson(written);
        QVERIFY(back.ok());
        QCOMPARE(back->toJson(), written);
    }

    void typeReadFailures_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("stype as text") << "{'type':{'stype':'12'}}";
        QTest::newRow("name as number") << "{'type':{'name':5}}";
        QTest::newRow("type unreadable text") << "{'type':'{'}";
    }

    // An error inside the nested type has to fail the whole wrapper instead of turning it into a
    // heading.
    void typeReadFailures()
    {
        QFETCH(QString, json);
        QVERIFY(!AssetTypeWrapper::fromJson(jsonObject(json)).ok());
    }

    // An unset stype counts as no need for a bank, so needBank must cope with a missing value.
    void needBank()
    {
        const auto needs = [](std::optional<int> stype) {
            AssetType t;
            t.stype = stype;
            return t.needBank();
        };
        QVERIFY(needs(12));
        QVERIFY(needs(21));
        QVERIFY(!needs(11));
        QVERIFY(!needs(22));
        QVERIFY(!needs(std::nullopt));
    }

    // Numbers without a name, here 0 and 6, give two dashes instead of an empty string.
    void typeNames()
    {
        QCOMPARE(AssetType::getTypeName(1), S::asset_type_money());
        QCOMPARE(AssetType::getTypeName(2), S::asset_type_credit());
        QCOMPARE(AssetType::getTypeName(5), S::asset_type_debtloan());
        QCOMPARE(AssetType::getTypeName(6), QStringLiteral("--"));
        QCOMPARE(AssetType::getTypeName(0), QStringLiteral("--"));
    }

    void banks_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("type");
        QTest::newRow("server type") << "{'name':'ABC','icon':'abc.png','c':'#0f0','type':'1'}" << true
                                     << "1";
        QTest::newRow("row type2") << "{'name':'ABC','type2':'2'}" << true << "2";
        // With both keys present type is used; type2 fills in when type is missing or null.
        QTest::newRow("server type wins") << "{'name':'ABC','type':'1','type2':'2'}" << true << "1";
        QTest::newRow("null type falls back") << "{'name':'ABC','type':null,'type2':'2'}" << true << "2";
        QTest::newRow("neither") << "{'name':'ABC'}" << true << "";
        QTest::newRow("no name") << "{'icon':'x','type':'1'}" << false << "";
        QTest::newRow("null name") << "{'name':null}" << false << "";
        QTest::newRow("name a number") << "{'name':3}" << false << "";
    }

    void banks()
    {
        QFETCH(QString, json);
        QFETCH(bool, ok);
        QFETCH(QString, type);
        const auto bank = Bank::fromJson(jsonObject(json));
        QCOMPARE(bank.ok(), ok);
        // A failed read has no bank to look at, so the type column of those rows is not compared.
        if (!ok)
            return;
        QCOMPARE(bank->type, type);
        const QVariantMap row = bank->toDbJson();
        // The database row keeps the type under type2 and must not carry type as well. Reading it
        // back therefore relies on the fallback to type2.
        QVERIFY(!row.contains("type"));
        QCOMPARE(row.value("type2").toString(), type);
        const auto back = Bank::fromJson(json::rowToJson(row));
        QVERIFY(back.ok());
        QCOMPARE(back->type, type);
        QCOMPARE(back->name, bank->name);
        QCOMPARE(back->toJson(), bank->toJson());
    }

    void deleteCheck_data()
    {
        // The optional lets a row stand for no map at all, which must read as zero counts and not
        // as an error.
        QTest::addColumn<std::optional<QJsonObject>>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("installs");
        QTest::addColumn<int>("repeats");
        QTest::newRow("null map") << std::optional<QJsonObject>() << true << 0 << 0;
        QTest::newRow("both") << std::optional(jsonObject("{'installcount':2,'repeatcount':3}")) << true << 2
                              << 3;
        QTest::newRow("null and absent")
            << std::optional(jsonObject("{'installcount':null}")) << true << 0 << 0;
        QTest::newRow("text count") << std::optional(jsonObject("{'installcount':'2'}")) << false << 0 << 0;
    }

    void deleteCheck()
    {
        QFETCH(std::optional<QJsonObject>, json);
        QFETCH(bool, ok);
        QFETCH(int, installs);
        QFETCH(int, repeats);
        const auto check = AssetDeleteCheck::fromJson(json);
        QCOMPARE(check.ok(), ok);
        if (ok) {
            QCOMPARE(check->installcount, installs);
            QCOMPARE(check->repeatcount, repeats);
        }
    }
};

ZV_TEST_MAIN(TestAssetCatalogue)
#include "tst_asset_catalogue.moc"
