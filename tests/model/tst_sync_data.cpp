/*
 * Reads hand-written JSON into SyncDataAll and KeyValue and checks both what is accepted and what
 * is refused. For the sync data, an accepted result is flattened into one summary string, so a
 * single comparison covers four id lists and the failure flag. Key-value pairs are also taken
 * through their database form and back.
 */
#include "model/json_utils.h"
#include "model/key_value.h"
#include "model/sync_data_all.h"
#include "support/test_json.h"
#include "support/test_main.h"

using namespace zv;
using zv::test::jsonObject;

class TestSyncData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reading_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected"); // summary of the bill part

        // Without a 'bill' key the outer object itself is read as the bill part. The long id lies
        // above 2^53, so reading it through a double would change its digits.
        QTest::newRow("without bill key") << "{'new_ids':[1710000000000123456,2]}" << true
                                          << "new=1710000000000123456,2 upd=- del=- conf=- failed=0";
        QTest::newRow("bill null") << "{'bill':null}" << true << "<none>";
        // In the summary a null or absent list shows as "-" and an empty one as nothing, so
        // "new=-" and "del=" are different outcomes.
        QTest::newRow("bill object")
            << "{'bill':{'update_ids':[1],'new_ids':null,'del_ids':[],'conf_ids':[3],'has_failed':true}}" << true
            << "new=- upd=1 del= conf=3 failed=1";
        QTest::newRow("has_failed null") << "{'bill':{'has_failed':null}}" << true
                                         << "new=- upd=- del=- conf=- failed=0";
        QTest::newRow("bill list") << "{'bill':[]}" << false << "";
        QTest::newRow("ids object") << "{'bill':{'new_ids':{}}}" << false << "";
        QTest::newRow("id text") << "{'new_ids':['1']}" << false << "";
        QTest::newRow("has_failed number") << "{'has_failed':1}" << false << "";
    }

    void reading()
    {
        QFETCH(QString, input);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        const auto r = SyncDataAll::fromJson(jsonObject(input));
        QCOMPARE(r.ok(), ok);
        // A refused row ends here, because there is no bill to look into.
        if (!ok)
            return;
        QVERIFY(r.hasValue());
        if (!r->bill) {
            QCOMPARE(QStringLiteral("<none>"), expected);
            return;
        }
        const auto ids = [](const std::optional<QList<qint64>>& l) {
            if (!l)
                return QStringLiteral("-");
            QStringList out;
            for (qint64 id : *l)
                out << QString::number(id);
            return out.join(',');
        };
        const SyncDataSet& s = *r->bill;
        QCOMPARE(QStringLiteral("new=%1 upd=%2 del=%3 conf=%4 failed=%5")
                     .arg(ids(s.new_ids), ids(s.update_ids), ids(s.del_ids), ids(s.conf_ids))
                     .arg(int(s.hasFailed())),
                 expected);
    }

    void keyValue()
    {
        QVERIFY(!KeyValue::fromJson(jsonObject("{'value':'x'}")).hasValue());
        const auto kv = KeyValue::fromJson(jsonObject("{'key':'book_covers','value':null}"));
        QVERIFY(kv.hasValue());
        QVERIFY(!kv->value);
        QCOMPARE(kv->toJson(), jsonObject("{'key':'book_covers','value':null}"));
        // Goes through the database row form as well, where the null has to come back as no value,
        // not as an empty text.
        const auto back = KeyValue::fromJson(json::rowToJson(kv->toDbJson()));
        QCOMPARE(back->key, std::optional<QString>("book_covers"));
        QVERIFY(!back->value);
        QVERIFY(!KeyValue::fromJson(jsonObject("{'key':1}")).ok());
    }
};

ZV_TEST_MAIN(TestSyncData)
#include "tst_sync_data.moc"
