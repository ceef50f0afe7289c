/*
 * Checks how BillDao reads the bills of one pack, by what the read returns and by the index SQLite
 * picks for it. Each test opens its own TempDatabase, stores rows made by record() through
 * BillDao, then reads them back or asks for a query plan. BillDao() is given no handle, so the
 * TempDatabase must be constructed before the first call.
 */
#include "db/bill_dao.h"
#include "db/db_schema.h"
#include "support/query_plan.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QSqlQuery>
#include <QTest>

using namespace zv;
using zv::test::TempDatabase;

namespace {

const QString kUser = QStringLiteral("u1");

// The defaults make a row that the pack read should return; a test changes one value at a time to
// get a row that it should not.
Bill record(qint64 id, qint64 time, qint64 packId, qint64 assetId, const QString& user = kUser)
{
    Bill b;
    b.id = id;
    b.userid = user;
    b.status = Bill::kStatusSynced;
    b.type = Bill::kBaoxiaoRecord;
    b.time = time;
    b.money = 10;
    b.packId = packId;
    b.assetid = assetId;
    return b;
}

// A query that fails also returns false, the same as an index that is not there.
bool hasIndex(QSqlDatabase db, const QString& name)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name=?"));
    q.addBindValue(name);
    return q.exec() && q.next() && q.value(0).toInt() == 1;
}

const QString kPackIndex = QStringLiteral("idx_user_bill_user_pack_time");

} // namespace

class TestBillPackQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsOnePackOfOneAccountNewestFirst()
    {
        TempDatabase db;
        QVERIFY(BillDao()
                    .saveAll({record(1, 100, 9, 3), record(2, 300, 9, 3), record(3, 200, 9, 4),
                              record(4, 250, 8, 3), record(5, 400, 9, 3, QStringLiteral("u2"))})
                    .ok());
        // The newest row of the pack, so it would come first if deleted bills were listed.
        Bill deleted = record(6, 500, 9, 3);
        deleted.status = Bill::kStatusDeleted;
        QVERIFY(BillDao().saveAll({deleted}).ok());

        const DbResult<QList<Bill>> list = BillDao().listByPackId(kUser, 9, qint64(3));
        QVERIFY(list.ok());
        QList<qint64> ids;
        for (const Bill& b : list.value())
            ids << b.id;
        // Bill 3 has another asset, 4 another pack, 5 another user and 6 is deleted. That leaves 1
        // (time 100) and 2 (time 300), newest first.
        QCOMPARE(ids, (QList<qint64>{2, 1}));
    }

    void packReadUsesItsOwnIndex()
    {
        TempDatabase db;
        QVERIFY(BillDao().saveAll({record(1, 100, 9, 3)}).ok());
        // The plan is taken for this text, not for what listByPackId sends, so the two must be
        // kept in step by hand.
        const QString sql = QStringLiteral(
            "SELECT * FROM user_bill WHERE userid=? AND packid=? AND status!=? AND assetid=? "
            "ORDER BY time DESC, packid DESC, id DESC");
        const QStringList plan = zv::test::queryPlan(db.db(), sql, {kUser, 9, Bill::kStatusDeleted, 3});
        const QString text = plan.join(QLatin1Char('\n'));
        QVERIFY2(text.contains(kPackIndex), qPrintable(text));
    }

    // A file written before the index existed gets it when it is next opened.
    void existingFileGainsTheIndex()
    {
        QString path;
        {
            TempDatabase db(QStringLiteral("before"));
            QVERIFY(BillDao().saveAll({record(1, 100, 9, 3)}).ok());
            path = db.dataFile();
            QSqlQuery drop(db.db());
            QVERIFY(drop.exec(QStringLiteral("DROP INDEX ") + kPackIndex));
            QVERIFY(!hasIndex(db.db(), kPackIndex));
        }
        TempDatabase again(QStringLiteral("after"));
        // QFile::copy refuses to overwrite, so nothing may open the second database before this
        // line. The scope above has ended, so the first one is no longer in use.
        QVERIFY(QFile::copy(path, again.dataFile()));
        const DbResult<QList<Bill>> list = BillDao().listByPackId(kUser, 9, qint64(3));
        QVERIFY(list.ok());
        QCOMPARE(list.value().size(), 1);
        QVERIFY(hasIndex(again.db(), kPackIndex));
    }
};

ZV_TEST_MAIN(TestBillPackQuery)
#include "tst_bill_pack_query.moc"
