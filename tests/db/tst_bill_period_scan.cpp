#include "db/bill_dao.h"
#include "db/bill_period_scan.h"
#include "db/category_dao.h"
#include "model/book_config.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "support/bill_builder.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <memory>
#include <random>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUid = QStringLiteral("50005");
const QString kOtherUid = QStringLiteral("60006");
constexpr qint64 kBook = 7;
constexpr qint64 kOtherBook = 8;

/// How the book's rows lie in the table (the ids decide where a row is stored).
enum class Layout
{
    IdsWithTime,
    IdsAgainstTime,
    /// Shuffled ids, each of the book's rows behind a run of other rows
    /// longer than the reading steps over.
    ShuffledBehindOtherRows,
};

Category category(qint64 id, const QString& name, qint64 parent)
{
    Category c;
    c.id = id;
    c.name = name;
    c.parentid = parent;
    c.userid = kUid;
    c.bookId = kBook;
    return c;
}

QString runSql(const QString& sql)
{
    QSqlQuery q(DBProvider::db().database().value());
    return q.exec(sql) ? QString() : q.lastError().text();
}

/// A bill as read: every stored field, its category and its category's parent.
QString described(const Bill& b)
{
    const auto idOf = [](const std::shared_ptr<const Category>& c) {
        return c ? QString::number(c->id.value_or(-2)) : QStringLiteral("none");
    };
    return b.toString() + QStringLiteral(" category ") + idOf(b.category) + QStringLiteral(" parent ") +
           idOf(b.parentCategory);
}

} // namespace

/// The bills of a book's period read in storage order, against what the
/// list by time reads for the same period.
class TestBillPeriodScan : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;

    /// Bills of `bookId` in February to April 2025 (March is the period
    /// read): bills of one second with pack ids (one NULL), a deleted one,
    /// bills on the period's edges and just outside, categories with and
    /// without parent, a missing one and none.
    QList<Bill> periodBills(qint64 bookId, const QString& userId)
    {
        QList<Bill> bills;
        const qint64 start = localTime(2025, 3, 1, 0);
        const qint64 end = localTime(2025, 4, 1, 0) - 1;
        const QList<qint64> times{start - 1,
                                  start,
                                  start + 3600,
                                  start + 3600,
                                  start + 3600,
                                  start + 3600,
                                  localTime(2025, 3, 9),
                                  localTime(2025, 3, 15),
                                  localTime(2025, 3, 15),
                                  localTime(2025, 3, 30),
                                  end,
                                  end + 1};
        const QList<std::optional<qint64>> categories{101, 102, 103, 0, std::nullopt, 999};
        for (qsizetype i = 0; i < times.size(); ++i) {
            Bill b = makeBill(0, i % 3 == 0 ? Bill::kIncome : Bill::kSpend, double(i) + 0.5, times.at(i));
            b.userid = userId;
            b.bookId = bookId;
            b.status = i == 7 ? Bill::kStatusDeleted : Bill::kStatusSynced;
            b.cateid = categories.at(i % categories.size());
            b.remark = QStringLiteral("bill %1").arg(i);
            b.packId = i >= 3 && i <= 5 ? 40 - i : -1;
            bills << b;
        }
        return bills;
    }

    /// Gives the bills ids by the layout and stores them with the other
    /// rows; the book's bills come first in the list.
    void store(QList<Bill> bills, qsizetype bookBills, Layout layout)
    {
        std::mt19937 random(20261218);
        QList<qint64> ids;
        for (qsizetype i = 0; i < bills.size(); ++i)
            ids << 1000 + i * 100;
        if (layout == Layout::IdsAgainstTime)
            std::reverse(ids.begin(), ids.begin() + bookBills);
        if (layout == Layout::ShuffledBehindOtherRows) {
            std::shuffle(ids.begin(), ids.begin() + bookBills, random);
            // Twice as many other rows as the reading steps over in front of each of the book's rows.
            for (qsizetype i = 0; i < bookBills; ++i) {
                for (int k = 1; k <= 2 * BillPeriodScan::kStrayRows; ++k) {
                    Bill other = bills.at(i);
                    other.id = ids.at(i) - k;
                    other.bookId = kOtherBook;
                    bills << other;
                    ids << other.id;
                }
            }
        }
        for (qsizetype i = 0; i < bills.size(); ++i)
            bills[i].id = ids.at(i);
        QVERIFY(BillDao().saveAll(bills).ok());
        // A pack id of NULL, at the second of the others.
        QCOMPARE(runSql(QStringLiteral("UPDATE user_bill SET packid=NULL WHERE id=%1").arg(ids.at(5))),
                 QString());
    }

private Q_SLOTS:
    void initTestCase_data()
    {
        QTest::addColumn<bool>("straight");
        QTest::newRow("straight to SQLite") << true;
        QTest::newRow("through QtSql") << false;
    }

    void init()
    {
        QFETCH_GLOBAL(bool, straight);
        m_db = std::make_unique<TempDatabase>();
        m_db->provider().statements().setDirect(straight);
        QVERIFY(CategoryDao()
                    .saveAll({category(101, QStringLiteral("Food"), -1),
                              category(102, QStringLiteral("Lunch"), 101),
                              category(103, QStringLiteral("Orphan"), 555)})
                    .ok());
    }
    void cleanup() { m_db.reset(); }

    void readsTheBillsTheListReads_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<qint64>("bookId");
        QTest::addColumn<bool>("asc");
        const QList<std::pair<const char*, Layout>> layouts{
            {"ids with the time", Layout::IdsWithTime},
            {"ids against the time", Layout::IdsAgainstTime},
            {"shuffled behind other rows", Layout::ShuffledBehindOtherRows}};
        for (const auto& [name, layout] : layouts) {
            for (const qint64 bookId : {kBook, qint64(Book::kDefaultBookId)}) {
                for (const bool asc : {false, true}) {
                    QTest::addRow("%s, book %lld, %s", name, static_cast<long long>(bookId),
                                  asc ? "oldest first" : "newest first")
                        << int(layout) << bookId << asc;
                }
            }
        }
    }

    void readsTheBillsTheListReads()
    {
        QFETCH(int, layout);
        QFETCH(qint64, bookId);
        QFETCH(bool, asc);
        QList<Bill> bills = periodBills(bookId, kUid);
        const qsizetype own = bills.size();
        // Another member's bills: in the default book they are not the user's.
        bills << periodBills(bookId, kOtherUid);
        bills << periodBills(kOtherBook, kUid);
        store(bills, own, Layout(layout));

        DateFilter march;
        march.setTimeRangeFilter(QDateTime::fromSecsSinceEpoch(localTime(2025, 3, 1, 0)),
                                 QDateTime::fromSecsSinceEpoch(localTime(2025, 4, 1, 0) - 1));
        BillTimeListOptions options;
        options.loadParentCategory = true;
        options.order = {
            {QStringLiteral("time"), asc}, {QStringLiteral("packid"), asc}, {QStringLiteral("id"), asc}};
        const DbResult<QList<Bill>> listed =
            BillDao().listByTime(kUid, BookFilter(Book(bookId, kUid)), march, std::nullopt, options);
        QVERIFY(listed.ok());
        QCOMPARE(listed.value().size(), bookId == kBook ? 18 : 9);

        const auto [start, end] = BookConfig::getTimeRangeByDateFilter(march, std::nullopt);
        QList<std::pair<BillPeriodScan::Key, QString>> scanned;
        BillListAssembler::Categories categories;
        const DbResult<BillPeriodScan::Outcome> read = BillPeriodScan::read(
            kUid, bookId, start, end, &categories, [&](Bill& b, const BillPeriodScan::Key& key) {
                scanned.append({key, described(b)});
            });
        QVERIFY2(read.ok(), qPrintable(read.ok() ? QString() : read.error()));
        QCOMPARE(read.value(), BillPeriodScan::Outcome::Read);
        std::sort(scanned.begin(), scanned.end(), [asc](const auto& a, const auto& b) {
            return asc ? a.first < b.first : b.first < a.first;
        });
        QStringList expected;
        for (const Bill& b : listed.value())
            expected << described(b);
        QStringList got;
        for (const auto& [key, text] : scanned)
            got << text;
        QCOMPARE(got, expected);
    }

    void rowForTheGeneralReadingIsLeftToTheList()
    {
        QList<Bill> bills = periodBills(kBook, kUid);
        store(bills, bills.size(), Layout::IdsWithTime);
        // Read leniently by the general reading alone.
        QCOMPARE(runSql(QStringLiteral("UPDATE user_bill SET createtime=1700000000.7 WHERE id=1400")),
                 QString());
        const DbResult<BillPeriodScan::Outcome> read =
            BillPeriodScan::read(kUid, kBook, localTime(2025, 3, 1, 0), localTime(2025, 4, 1, 0) - 1, nullptr,
                                 [](Bill&, const BillPeriodScan::Key&) {});
        QVERIFY(read.ok());
        QCOMPARE(read.value(), BillPeriodScan::Outcome::NeedsList);
    }

    void emptyPeriodReadsNothing()
    {
        QList<Bill> bills = periodBills(kBook, kUid);
        store(bills, bills.size(), Layout::IdsWithTime);
        int seen = 0;
        const DbResult<BillPeriodScan::Outcome> read =
            BillPeriodScan::read(kUid, kBook, localTime(2026, 1, 1, 0), localTime(2026, 2, 1, 0) - 1, nullptr,
                                 [&seen](Bill&, const BillPeriodScan::Key&) { ++seen; });
        QVERIFY(read.ok());
        QCOMPARE(read.value(), BillPeriodScan::Outcome::Read);
        QCOMPARE(seen, 0);
    }
};

ZV_TEST_MAIN(TestBillPeriodScan)
#include "tst_bill_period_scan.moc"
