// The window's upkeep of the tables derived from the bills: a file of an
// earlier build is built behind the busy dialog while the window keeps
// painting, changed months are counted quietly, and nothing runs while a
// long local write holds its transaction open.
#include "app/derived_data_upkeep.h"
#include "db/bill_dao.h"
#include "db/bill_derived_schema.h"
#include "db/bill_derived_upkeep.h"
#include "db/db_provider.h"
#include "db/step_transaction.h"
#include "support/bill_builder.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/modal_overlay.h"

#include <QCoroTask>
#include <QSet>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace zv;
using zv::test::TempDatabase;

namespace {

QList<Bill> someBills(int count)
{
    QList<Bill> bills;
    for (int i = 1; i <= count; ++i) {
        Bill b =
            zv::test::makeBill(i, Bill::kSpend, i, zv::test::localTime(2020 + i % 6, 1 + i % 12, 1 + i % 28));
        b.userid = QStringLiteral("u1");
        b.bookId = 5;
        b.status = Bill::kStatusSynced;
        b.remark = QStringLiteral("remark %1").arg(i);
        bills << b;
    }
    return bills;
}

qint64 marks()
{
    QSqlQuery q(DBProvider::db().database().value());
    return q.exec(QStringLiteral("SELECT count(*) FROM bill_stat_dirty")) && q.next()
               ? q.value(0).toLongLong()
               : -1;
}

} // namespace

class TestDerivedDataUpkeep : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<QWidget> m_window;

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<TempDatabase>(QStringLiteral("upkeep"));
        m_window = std::make_unique<QWidget>();
        m_window->resize(800, 600);
        m_window->show();
    }
    void cleanup()
    {
        m_window.reset();
        m_db.reset();
    }

    void anEarlierFileIsBuiltBehindTheBusyDialog()
    {
        QVERIFY(BillDao().saveAll(someBills(6000)).ok());
        {
            QSqlQuery q(m_db->db());
            for (const QString& table : BillDerivedSchema::tableNames())
                QVERIFY(q.exec(QStringLiteral("DROP TABLE ") + table));
            for (const char* trigger : {"bill_derived_bi", "bill_derived_ai", "bill_derived_ad",
                                        "bill_derived_au", "bill_derived_au_text"})
                QVERIFY(q.exec(QStringLiteral("DROP TRIGGER ") + QLatin1String(trigger)));
        }
        DBProvider reopened(m_db->dataFolder(), m_db->documentsFolder());
        DBProvider::setInstance(&reopened);
        QCOMPARE(BillDerivedUpkeep::pending().value(), BillDerivedUpkeep::Work::Build);

        DerivedDataUpkeep upkeep(m_window.get());
        QSignalSpy ran(&upkeep, &DerivedDataUpkeep::ran);
        // The build runs on its worker: the window has its busy dialog and
        // its event loop back as soon as the build starts (how many turns
        // the loop gets before the end depends on the machine's speed).
        upkeep.look();
        QVERIFY(qobject_cast<LoadingDialog*>(ModalOverlay::topOf(m_window.get())));
        QVERIFY(ran.isEmpty());
        QVERIFY(ran.wait(60'000));
        QCOMPARE(ran.first().first().toBool(), true);
        QTRY_VERIFY(!qobject_cast<LoadingDialog*>(ModalOverlay::topOf(m_window.get())));
        QCOMPARE(BillDerivedUpkeep::pending().value(), BillDerivedUpkeep::Work::None);
        QVERIFY(BillDao::remarkIndexReady());
        DBProvider::setInstance(&m_db->provider());
    }

    void changedMonthsAreCountedQuietly()
    {
        QVERIFY(BillDao().saveAll(someBills(300)).ok());
        QVERIFY(marks() > 0);
        QCOMPARE(BillDerivedUpkeep::pending().value(), BillDerivedUpkeep::Work::Changes);
        DerivedDataUpkeep upkeep(m_window.get());
        QSignalSpy ran(&upkeep, &DerivedDataUpkeep::ran);
        bool dialog = false;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&] {
            dialog = dialog || qobject_cast<LoadingDialog*>(ModalOverlay::topOf(m_window.get()));
        });
        ticker.start();
        upkeep.look();
        QVERIFY(ran.wait(30'000));
        QVERIFY(!dialog);
        QCOMPARE(marks(), 0);
    }

    /// What a synchronisation awaits before it announces its end: the months
    /// its bills changed are counted, also when a run that began before they
    /// came is under way, so the pages that reload then read kept totals.
    void catchUpCountsTheChangedMonthsBeforeItEnds_data()
    {
        QTest::addColumn<bool>("runUnderWay");
        QTest::newRow("nothing running") << false;
        QTest::newRow("a run under way") << true;
    }
    void catchUpCountsTheChangedMonthsBeforeItEnds()
    {
        QFETCH(bool, runUnderWay);
        const QList<Bill> bills = someBills(600);
        QVERIFY(BillDao().saveAll(bills.mid(0, 300)).ok());
        DerivedDataUpkeep upkeep(m_window.get());
        QSignalSpy ran(&upkeep, &DerivedDataUpkeep::ran);
        if (runUnderWay) {
            upkeep.look();
            QVERIFY(upkeep.isRunning());
        } else {
            upkeep.look();
            QVERIFY(ran.wait(30'000));
            QCOMPARE(marks(), 0);
        }
        QVERIFY(BillDao().saveAll(bills.mid(300)).ok());
        QCoro::waitFor(upkeep.catchUp());
        QCOMPARE(marks(), 0);
        QCOMPARE(BillDerivedUpkeep::pending().value(), BillDerivedUpkeep::Work::None);
        QVERIFY(!upkeep.isRunning());
    }

    void aLongWriteInProgressIsLeftAlone()
    {
        QVERIFY(BillDao().saveAll(someBills(50)).ok());
        StepTransaction open;
        QVERIFY(open.open().ok());
        DerivedDataUpkeep upkeep(m_window.get());
        upkeep.look();
        QVERIFY(!upkeep.isRunning());
        QTest::qWait(50);
        open.rollback();
        QVERIFY(marks() > 0);
        upkeep.look();
        QTRY_COMPARE(marks(), 0);
    }
};

ZV_TEST_MAIN(TestDerivedDataUpkeep)
#include "tst_derived_data_upkeep.moc"
