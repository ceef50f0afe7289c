// The home month read straight into shared bills against the plain reading
// (BillDao::listByMonth, then the grouped list built from copies): the same
// bills with the same sub-bills and categories, and the same grouped rows
// and totals.

#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "db/kept_readings.h"
#include "model/billlist/home_page_data_list.h"
#include "model/filter/date_filter.h"
#include "support/bill_builder.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace zv;
using zv::test::localTime;
using zv::test::TempDatabase;

namespace {

const QString kUser = QStringLiteral("u1");
constexpr qint64 kBook = 7;
constexpr qint64 kOtherBook = 8;
// 19-digit ids, as the device makes them.
constexpr qint64 kId = 1710000000000000000;
constexpr qint64 kPackId = 7000000;

Bill bill(qint64 n, qint64 time, int type = Bill::kSpend, double money = 10,
          std::optional<qint64> cateid = 11)
{
    Bill b;
    b.id = kId + n;
    b.userid = kUser;
    b.bookId = kBook;
    b.status = Bill::kStatusSynced;
    b.type = type;
    b.time = time;
    b.money = money;
    b.cateid = cateid;
    b.assetid = 1;
    return b;
}

Category category(qint64 id, const char* name, qint64 parent = -1)
{
    Category c(QString::fromUtf8(name), Category::kTypeSpend);
    c.id = id;
    c.bookId = kBook;
    c.userid = kUser;
    c.level = parent > 0 ? 2 : 1;
    c.parentid = parent;
    return c;
}

/// A month of what the home list shows: spending in a sub-category with a
/// remark and images, income, a transfer with a fee, a refund inside the
/// month and one outside it, a reimbursable bill with records of one pack
/// inside the month and one outside it, foreign currency, a bill flagged
/// out of the totals, two bills at the same second, a bill at a day's first
/// second; beside them a deleted bill, a bill of another book and of the
/// next month, which the month leaves out.
QList<Bill> busyMonth()
{
    QList<Bill> rows;
    Bill lunch = bill(1, localTime(2026, 3, 20, 12), Bill::kSpend, 35.5);
    lunch.remark = QStringLiteral("lunch with the team");
    lunch.images = QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};
    rows << lunch;
    Bill salary = bill(2, localTime(2026, 3, 20, 9), Bill::kIncome, 8000, 30);
    rows << salary;
    Bill transfer = bill(3, localTime(2026, 3, 19, 18), Bill::kTransfer, 500, std::nullopt);
    transfer.fromid = 1;
    transfer.targetid = 2;
    transfer.fromact = QStringLiteral("Cash");
    transfer.targetact = QStringLiteral("Card");
    transfer.setFeeOrCoupon(2);
    rows << transfer;
    Bill refunded = bill(4, localTime(2026, 3, 18, 10), Bill::kSpend, 120);
    refunded.extra = BillExtra();
    refunded.extra->rfds = BillIdAmounts{{kId + 5, 20}, {kId + 6, 30}};
    rows << refunded;
    rows << bill(5, localTime(2026, 3, 19, 8), Bill::kRefund, 20); // newer than its bill: listed first
    rows << bill(6, localTime(2026, 4, 2, 8), Bill::kRefund, 30);  // next month: read by id
    Bill trip = bill(7, localTime(2026, 3, 10, 15), Bill::kBaoxiao, 300);
    trip.extra = BillExtra();
    trip.extra->bxs = BillIdAmounts{{kId + 8, 100}, {kId + 9, 150}, {kId + 10, 50}};
    rows << trip;
    for (qint64 n : {8, 9}) {
        Bill record = bill(n, localTime(2026, 3, 12, 11), Bill::kBaoxiaoRecord, n == 8 ? 100 : 150);
        record.packId = kPackId;
        record.extra = BillExtra();
        record.extra->bxsid = kId + 7;
        rows << record;
    }
    Bill lateRecord = bill(10, localTime(2026, 4, 5, 11), Bill::kBaoxiaoRecord, 50);
    lateRecord.packId = kPackId + 1;
    lateRecord.extra = BillExtra();
    lateRecord.extra->bxsid = kId + 7;
    rows << lateRecord;
    Bill abroad = bill(11, localTime(2026, 3, 8, 20), Bill::kSpend, 12);
    CurrencyExtra usd;
    usd.srcSymbol = QStringLiteral("USD");
    usd.srcValue = 12;
    usd.targetSymbol = QStringLiteral("CNY");
    usd.targetValue = 86.4;
    usd.baseSymbol = QStringLiteral("CNY");
    usd.baseValue = 86.4;
    abroad.setCurrencyExtra(usd);
    rows << abroad;
    Bill notCounted = bill(12, localTime(2026, 3, 8, 20), Bill::kSpend, 7);
    notCounted.setFlag(BillExtra::kFlagNotCount);
    rows << notCounted;
    rows << bill(13, localTime(2026, 3, 1, 0), Bill::kSpend, 1, 10);
    Bill deleted = bill(14, localTime(2026, 3, 15), Bill::kSpend, 99);
    deleted.status = Bill::kStatusDeleted;
    rows << deleted;
    Bill elsewhere = bill(15, localTime(2026, 3, 15), Bill::kSpend, 99);
    elsewhere.bookId = kOtherBook;
    rows << elsewhere;
    rows << bill(16, localTime(2026, 4, 1, 0), Bill::kSpend, 99);
    return rows;
}

QByteArray json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

/// What a page shows of a bill: its row and what the reading added to it.
QByteArray shown(const Bill& b)
{
    QByteArray out = json(b.toJson());
    out += " category=" + QByteArray::number(b.category ? b.category->id.value_or(-2) : -1);
    out += " parent=" + QByteArray::number(b.parentCategory ? b.parentCategory->id.value_or(-2) : -1);
    out += " last=" + QByteArray::number(b.isGroupLast);
    for (const auto* subs : {&b.refundBills, &b.baoxiaoBills, &b.packBills}) {
        out += " [";
        if (*subs) {
            for (const Bill& s : **subs)
                out += QByteArray::number(s.id) + ":" +
                       QByteArray::number(s.category ? s.category->id.value_or(-2) : -1) + ",";
        } else {
            out += "none";
        }
        out += "]";
    }
    return out;
}

/// The grouped list as rows of text: each header with its totals, each bill.
QStringList rowsOf(const HomePageDataList& list)
{
    QStringList out;
    for (int i = 0; i < list.size(); ++i) {
        const BillListRow row = *list.item(i);
        if (row.isGroup())
            out << QStringLiteral("group ") + row.group->getTitle() + QLatin1Char(' ') +
                       row.group->stat.toString();
        else
            out << QString::fromUtf8(shown(*row.bill));
    }
    out << QStringLiteral("list %1 %2 %3").arg(list.totalIncome()).arg(list.totalSpend()).arg(list.getYuE());
    out << list.list->stat.toString();
    for (auto type = list.list->cateStatMap.cbegin(); type != list.list->cateStatMap.cend(); ++type) {
        for (auto c = type->cbegin(); c != type->cend(); ++c)
            out << QStringLiteral("category %1 %2 %3").arg(type.key()).arg(c.key()).arg(c->stat.toString());
    }
    for (auto t = list.list->typeCountMap.cbegin(); t != list.list->typeCountMap.cend(); ++t)
        out << QStringLiteral("type %1 %2").arg(t.key()).arg(t.value());
    return out;
}

} // namespace

class TestSharedMonthList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }

    void sameAsPlainReading_data();
    void sameAsPlainReading();
    void unreadableRowFailsBoth();

private:
    std::unique_ptr<TempDatabase> m_db;
};

void TestSharedMonthList::init()
{
    m_db = std::make_unique<TempDatabase>();
    KeptReadings::instance().clear();
    QVERIFY(CategoryDao()
                .saveAll({category(10, "Food"), category(11, "Lunch", 10), category(30, "Salary")})
                .ok());
}

void TestSharedMonthList::sameAsPlainReading_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("keptFirst"); // the sub-bills and categories already kept from a reading before

    QTest::newRow("busy month") << 3 << false;
    QTest::newRow("busy month, readings kept") << 3 << true;
    QTest::newRow("month of the outside sub-bills") << 4 << false;
    QTest::newRow("empty month") << 5 << false;
}

void TestSharedMonthList::sameAsPlainReading()
{
    QFETCH(int, month);
    QFETCH(bool, keptFirst);
    QVERIFY(BillDao().saveAll(busyMonth()).ok());
    const Book book(kBook, kUser);
    const DateFilter filter = DateFilter::create(2026, month);
    if (keptFirst)
        QVERIFY(BillDao().listByMonth(kUser, book, filter).ok());

    DbResult<QList<std::shared_ptr<Bill>>> shared = BillDao().listSharedByMonth(kUser, book, filter);
    QVERIFY2(shared.ok(), qPrintable(shared.ok() ? QString() : shared.error()));
    // The plain reading without anything kept, as the first reading of a process.
    KeptReadings::instance().clear();
    const DbResult<QList<Bill>> plain = BillDao().listByMonth(kUser, book, filter);
    QVERIFY(plain.ok());

    QCOMPARE(shared.value().size(), plain.value().size());
    for (qsizetype i = 0; i < plain.value().size(); ++i)
        QCOMPARE(shown(*shared.value().at(i)), shown(plain.value().at(i)));
    if (month == 3) {
        // Neither the deleted bill, the other book's, nor those of April.
        QCOMPARE(plain.value().size(), 11);
    }

    HomePageDataList fromShared(filter);
    fromShared.refreshShared(std::move(shared).value(), filter);
    HomePageDataList fromPlain(filter);
    fromPlain.refresh(plain.value(), filter);
    QCOMPARE(rowsOf(fromShared), rowsOf(fromPlain));
    QCOMPARE(fromShared.isEmpty(), month == 5);
}

void TestSharedMonthList::unreadableRowFailsBoth()
{
    QVERIFY(BillDao().saveAll(busyMonth()).ok());
    // An "extra" that is no JSON object: the general reading words the error.
    QSqlQuery q(m_db->db());
    QVERIFY(q.prepare(QStringLiteral("UPDATE user_bill SET extra=? WHERE id=?")));
    q.addBindValue(QStringLiteral("[1,2"));
    q.addBindValue(kId + 2);
    QVERIFY(q.exec());
    const Book book(kBook, kUser);
    const DateFilter filter = DateFilter::create(2026, 3);
    const DbResult<QList<std::shared_ptr<Bill>>> shared = BillDao().listSharedByMonth(kUser, book, filter);
    const DbResult<QList<Bill>> plain = BillDao().listByMonth(kUser, book, filter);
    QVERIFY(!plain.ok());
    QVERIFY(!shared.ok());
    QCOMPARE(shared.error(), plain.error());
}

ZV_TEST_MAIN(TestSharedMonthList)
#include "tst_shared_month_list.moc"
