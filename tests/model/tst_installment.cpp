/*
 * Checks how an installment plan is read from JSON and written back in two forms. The server form
 * nests data as an object, the database row stores it as text, and fromJson() takes both. The
 * other tests cover when a plan counts against its card, what a new plan starts with, and the
 * names of its fee and rounding rules.
 */
#include "i18n/s.h"
#include "model/installment.h"
#include "model/json_utils.h"
#include "support/test_json.h"
#include "support/test_main.h"

using namespace zv;
using test::jsonObject;

class TestInstallment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsServerForm()
    {
        // The category is JSON written as text inside the nested data object, hence the doubled
        // escapes; reading has to parse it a second time.
        const auto plan = Installment::fromJson(jsonObject(
            "{'id':1710000000000123456,'name':'Phone','userid':'u1','assetid':1710000000000000011,'type':1,"
            "'starttime':1700000000,'createtime':1,'updatetime':2,'totalcount':12,'count':3,'totalmoney':"
            "1200,"
            "'totalfee':36.5,'money':'900.25','fee':null,'status':1,'packid':1710000000000000031,'incount':1,"
            "'data':{'cateid':5,'remark':'r','images':['a.jpg'],'feetype':'ave','lefttype':'rnd',"
            "'category':'{\\\"id\\\":5,\\\"type\\\":0,\\\"name\\\":\\\"Food\\\"}','asset':'Card','billflag':"
            "2}}"));
        QVERIFY2(plan.ok(), qPrintable(plan.error()));
        QCOMPARE(plan->dataId, std::optional<qint64>(1710000000000123456));
        // Through a double, this id and the pack id would both become 1710000000000000000, so the
        // exact compare shows that integers are kept whole.
        QCOMPARE(plan->assetid, std::optional<qint64>(1710000000000000011));
        QCOMPARE(plan->packId, std::optional<qint64>(1710000000000000031));
        QCOMPARE(plan->totalMoney, 1200.0);
        // Money arrives as text here and totalmoney as a number; both are read as doubles, and a
        // null fee becomes 0.
        QCOMPARE(plan->money, 900.25);
        QCOMPARE(plan->fee, 0.0);
        QVERIFY(plan->data);
        QCOMPARE(plan->data->lefttype, std::optional<QString>("rnd"));
        QVERIFY(plan->data->category);
        QCOMPARE(plan->data->category->name, std::optional<QString>("Food"));
        QCOMPARE(plan->data->images, std::optional<QStringList>(QStringList{"a.jpg"}));
        QCOMPARE(plan->data->billflag, 2);
    }

    // Status is the strict field: it must be present and a number. Money may be absent, null or a
    // decimal text, but a text that is no number fails the whole plan.
    void readErrorsAndDefaults_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("money");
        QTest::newRow("money as a decimal text") << "{'status':1,'money':'12.34'}" << true << 12.34;
        QTest::newRow("money null") << "{'status':1,'money':null}" << true << 0.0;
        QTest::newRow("money absent") << "{'status':1}" << true << 0.0;
        QTest::newRow("money a text that is no number") << "{'status':1,'money':'abc'}" << false << 0.0;
        QTest::newRow("status missing") << "{'money':1}" << false << 0.0;
        QTest::newRow("status null") << "{'status':null}" << false << 0.0;
        QTest::newRow("status a text") << "{'status':'1'}" << false << 0.0;
        QTest::newRow("count a text") << "{'status':1,'count':'x'}" << false << 0.0;
        QTest::newRow("data a list") << "{'status':1,'data':[1]}" << false << 0.0;
    }

    void readErrorsAndDefaults()
    {
        QFETCH(QString, json);
        QFETCH(bool, ok);
        QFETCH(double, money);
        const auto plan = Installment::fromJson(jsonObject(json));
        QCOMPARE(plan.ok(), ok);
        // The plan's fields are read only after a successful parse; a failed one has to explain
        // itself in error().
        if (ok)
            QCOMPARE(plan->money, money);
        else
            QVERIFY(!plan.error().isEmpty());
    }

    // A plan counts when incount is 1 and it is not completed. A missing incount key means not
    // counted, and completed is matched as -1, not as any negative status, since -3 still counts.
    void countsAgainstCard_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("counts");
        QTest::newRow("in progress, counted") << "{'status':1,'incount':1}" << true;
        QTest::newRow("no incount key") << "{'status':1}" << false;
        QTest::newRow("not counted") << "{'status':1,'incount':0}" << false;
        QTest::newRow("completed") << "{'status':-1,'incount':1,'money':50}" << false;
        QTest::newRow("error status still counts") << "{'status':-3,'incount':1}" << true;
    }

    void countsAgainstCard()
    {
        QFETCH(QString, json);
        QFETCH(bool, counts);
        const auto plan = Installment::fromJson(jsonObject(json));
        QVERIFY2(plan.ok(), qPrintable(plan.error()));
        QCOMPARE(plan->isCountedAgainstCard(), counts);
    }

    void newPlanCountsUntilTheEditorSaysOtherwise()
    {
        const Installment plan = Installment::newInstance();
        // A new plan sets the flag itself, whereas one read from JSON without the incount key is
        // not counted.
        QCOMPARE(plan.inCount, std::optional<int>(1));
        QVERIFY(plan.isCountedAgainstCard());
        QCOMPARE(plan.data->feetype, std::optional<QString>("ave"));
        QCOMPARE(plan.data->lefttype, std::optional<QString>("first"));
        QCOMPARE(plan.fee, 0.0);
    }

    void moneyWithFeeIsRoundedToCents()
    {
        Installment plan;
        plan.money = 0.1;
        plan.fee = 0.2;
        QCOMPARE(plan.getMoneyWithFee(), 0.3);
    }

    void serverFormNestsDataButKeepsCategoryAsText()
    {
        Installment plan = Installment::newInstance();
        plan.dataId = 42;
        Category food(QStringLiteral("Food"), Category::kTypeSpend);
        food.id = 5;
        plan.data->category = food;
        const QJsonObject json = plan.toJson();
        // The outer data must be a real object, yet the category inside it must stay text, the
        // same shape that readsServerForm() reads.
        QVERIFY(json.value("data").isObject());
        const QJsonValue category = json.value("data").toObject().value("category");
        QVERIFY(category.isString());
        QVERIFY(category.toString().contains("\"Food\""));

        const QVariantMap row = plan.toDbJson();
        // Compares the stored type, because toString() on a QVariant would also convert values
        // that are not text.
        QCOMPARE(row.value("data").metaType(), QMetaType::fromType<QString>());
        // Goes through the row and back: data leaves as text, is parsed again, and the final
        // compare expects the same server form as before the trip.
        const auto back = Installment::fromJson(json::rowToJson(row));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back->dataId, plan.dataId);
        QCOMPARE(back->data->category->name, std::optional<QString>("Food"));
        QCOMPARE(back->data->feetype, std::optional<QString>("ave"));
        QCOMPARE(back->toJson(), json);
    }

    void rowWithNullTextDataHasNoExtension()
    {
        // A plan built directly has no data object, unlike one from newInstance().
        Installment plan;
        QCOMPARE(plan.toDbJson().value("data").toString(), QStringLiteral("null"));
        // A key that is missing would be undefined, for which isNull() is false, so this also
        // shows that data is written as an explicit null.
        QVERIFY(plan.toJson().value("data").isNull());
        // The text 'null' is what the row form writes for a plan without data, so it has to read
        // back as no data and not as an error.
        const auto back = Installment::fromJson(jsonObject("{'status':1,'data':'null'}"));
        QVERIFY(back.ok());
        QVERIFY(!back->data);
    }

    void ruleNames()
    {
        QCOMPARE(InstallmentData::getFeeTypeName(QStringLiteral("ave")), S::installment_fee_type_average());
        QCOMPARE(InstallmentData::getFeeTypeName(QStringLiteral("last")), S::installment_fee_type_last());
        // The two codes are easy to swap: rndf rounds on the first part and rnd on the last.
        // Unknown and absent codes both give two dashes.
        QCOMPARE(InstallmentData::getLeftTypeName(QStringLiteral("rndf")), S::installment_left_round_first());
        QCOMPARE(InstallmentData::getLeftTypeName(QStringLiteral("rnd")), S::installment_left_round_last());
        QCOMPARE(InstallmentData::getLeftTypeName(QStringLiteral("x")), QStringLiteral("--"));
        QCOMPARE(InstallmentData::getLeftTypeName(std::nullopt), QStringLiteral("--"));
    }
};

ZV_TEST_MAIN(TestInstallment)
#include "tst_installment.moc"
