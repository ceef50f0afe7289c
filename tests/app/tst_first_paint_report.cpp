/*
 * Calls the first-paint hook by hand on several widgets and checks through a file whether it
 * reported. init() names a new file in the environment and installs the hook, so each test starts
 * with an armed hook and no file; cleanup() clears the variable and installs again, which switches
 * it off. The reported time is compared with monotonic readings taken just before and after the
 * call.
 */
#include "app/first_paint_report.h"
#include "model/billlist/home_page_data_list.h"
#include "model/filter/date_filter.h"
#include "support/bill_builder.h"
#include "support/test_main.h"
#include "ui/home/mainbilllist/month_bill_list_view.h"

#include <QFile>
#include <QLabel>

#include <ctime>
#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

qint64 monotonicNs()
{
    // The reported time is compared with this value, so both have to be nanoseconds of the same
    // clock. Wall time would not do, since it can be set back between two readings.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

QList<BillListRow> monthRows(int bills)
{
    // Bills fall on successive days from 3 November 2026, so 3 bills cover the 3rd to the 5th. A
    // month without a list gives no rows.
    const DateFilter month = DateFilter::create(2026, 11);
    QList<Bill> list;
    for (int i = 0; i < bills; ++i)
        list << makeBill(i + 1, Bill::kSpend, 12.5, localTime(2026, 11, 3 + i));
    HomePageDataList data(month);
    data.refresh(list, month);
    return data.list ? data.list->rows : QList<BillListRow>{};
}

} // namespace

/// The start-up benchmark's seam: it reports the first paint of a home month
/// list that shows bill rows, once, and only when the environment asks.
class TestFirstPaintReport : public QObject
{
    Q_OBJECT

private:
    QString m_file;

private Q_SLOTS:
    void init()
    {
        m_file = TestEnvironment::newFolder(QStringLiteral("paint")) + QStringLiteral("/first-paint");
        qputenv("ZELVIK_REPORT_FIRST_PAINT", m_file.toUtf8());
        qunsetenv("ZELVIK_EXIT_AFTER_FIRST_PAINT");
        // Installed after the variables are set, because the call takes its setting from them.
        FirstPaintReport::installFromEnvironment();
    }
    void cleanup()
    {
        qunsetenv("ZELVIK_REPORT_FIRST_PAINT");
        FirstPaintReport::installFromEnvironment();
    }

    void reportsOnlyAFilledMonthList_data()
    {
        QTest::addColumn<QString>("painted");
        QTest::addColumn<bool>("reported");
        QTest::newRow("month with bills") << QStringLiteral("bills") << true;
        QTest::newRow("month without bills") << QStringLiteral("empty") << false;
        QTest::newRow("another widget") << QStringLiteral("label") << false;
        QTest::newRow("the list itself, not its viewport") << QStringLiteral("list") << false;
    }
    void reportsOnlyAFilledMonthList()
    {
        QFETCH(QString, painted);
        QFETCH(bool, reported);
        MonthBillListView list(true);
        list.resize(400, 600);
        list.setContent({}, painted == QLatin1String("empty") ? QList<BillListRow>{} : monthRows(3), true);
        QLabel label(QStringLiteral("x"));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        const qint64 before = monotonicNs();
        QObject* receiver = painted == QLatin1String("label")  ? static_cast<QObject*>(&label)
                            : painted == QLatin1String("list") ? static_cast<QObject*>(&list)
                                                               : static_cast<QObject*>(list.viewport());
        FirstPaintReport::afterPaint(receiver);
        const qint64 after = monotonicNs();

        QCOMPARE(QFile::exists(m_file), reported);
        // A report uses the hook up, so it is active afterwards exactly when nothing was reported.
        QCOMPARE(FirstPaintReport::active(), !reported);
        if (!reported)
            return;
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        bool ok = false;
        const qint64 at = file.readAll().trimmed().toLongLong(&ok);
        QVERIFY(ok);
        QVERIFY(at >= before && at <= after);
    }

    void reportsOnce()
    {
        MonthBillListView list(true);
        list.setContent({}, monthRows(2), true);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        FirstPaintReport::afterPaint(list.viewport());
        QVERIFY(QFile::exists(m_file));
        // With the first file out of the way, a second report would show as a new file.
        QVERIFY(QFile::remove(m_file));
        FirstPaintReport::afterPaint(list.viewport());
        QVERIFY(!QFile::exists(m_file));
    }

    void offWithoutTheVariable()
    {
        qunsetenv("ZELVIK_REPORT_FIRST_PAINT");
        FirstPaintReport::installFromEnvironment();
        QVERIFY(!FirstPaintReport::active());
    }
};

ZV_TEST_MAIN(TestFirstPaintReport)
#include "tst_first_paint_report.moc"
