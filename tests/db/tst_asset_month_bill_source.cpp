#include "core/date_utils.h"
#include "db/asset_month_bill_source.h"
#include "db/bill_dao.h"
#include "support/bill_builder.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("u1");
constexpr qint64 kAccount = 7;

Bill bill(qint64 id, qint64 time, qint64 asset, qint64 from = -1, qint64 target = -1)
{
    Bill b = makeBill(id, asset >= 0 ? Bill::kSpend : Bill::kTransfer, 10, time);
    b.userid = kUser;
    b.status = Bill::kStatusSynced;
    b.assetid = asset;
    b.fromid = from;
    b.targetid = target;
    return b;
}

} // namespace

class TestAssetMonthBillSource : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;

private Q_SLOTS:
    void init() { m_db = std::make_unique<TempDatabase>(QStringLiteral("months")); }
    void cleanup() { m_db.reset(); }

    void monthsAndTheirBills()
    {
        Bill deleted = bill(6, localTime(2026, 3, 9), kAccount);
        deleted.status = Bill::kStatusDeleted;
        Bill otherUser = bill(7, localTime(2026, 2, 9), kAccount);
        otherUser.userid = QStringLiteral("u2");
        QVERIFY(BillDao()
                    .saveAll({bill(1, localTime(2026, 5, 20), kAccount),
                              bill(2, localTime(2026, 5, 1, 0), -1, kAccount, 9), // first second of May
                              bill(3, localTime(2026, 4, 30, 23), -1, 9, kAccount),
                              bill(4, localTime(2025, 12, 31, 23), kAccount),
                              bill(5, localTime(2026, 1, 1, 0), 8), // another account
                              deleted, otherUser,
                              bill(8, 0, kAccount)}) // time 0 is never listed
                    .ok());

        AssetMonthBillSource source(kUser, kAccount);
        QCOMPARE(source.monthHeads(), (QList<qint64>{localTime(2026, 5, 20), localTime(2026, 4, 30, 23),
                                                      localTime(2025, 12, 31, 23)}));
        QCOMPARE(idsOf(source.billsOfMonth(localTime(2026, 5, 20))), (QList<qint64>{1, 2}));
        QCOMPARE(idsOf(source.billsOfMonth(localTime(2026, 4, 30, 23))), (QList<qint64>{3}));
        QCOMPARE(idsOf(source.billsOfMonth(localTime(2025, 12, 31, 23))), (QList<qint64>{4}));
        QVERIFY(source.billsOfMonth(localTime(2026, 3, 1)).isEmpty());
    }

    void anOlderTransferStaysTheHeadOfItsMonth()
    {
        // The transfer's column answers once and is asked again only after
        // the months above it: its month's head is still the newest bill.
        QVERIFY(
            BillDao()
                .saveAll({bill(1, localTime(2026, 6, 3), kAccount), bill(2, localTime(2026, 5, 3), kAccount),
                          bill(3, localTime(2026, 4, 3), kAccount), bill(4, localTime(2026, 3, 3), kAccount),
                          bill(5, localTime(2026, 4, 28), -1, 9, kAccount), // in
                          bill(6, localTime(2026, 1, 2), -1, kAccount, 9)}) // out
                .ok());
        QCOMPARE(AssetMonthBillSource(kUser, kAccount).monthHeads(),
                 (QList<qint64>{localTime(2026, 6, 3), localTime(2026, 5, 3), localTime(2026, 4, 28),
                                localTime(2026, 3, 3), localTime(2026, 1, 2)}));
    }

    void noBillsNoMonths()
    {
        QVERIFY(AssetMonthBillSource(kUser, kAccount).monthHeads().isEmpty());
    }

    void monthBoundaries()
    {
        QCOMPARE(getStartOfMonth(localTime(2024, 2, 29, 23)), localTime(2024, 2, 1, 0));
        QCOMPARE(getStartOfNextMonth(localTime(2024, 12, 31, 23)), localTime(2025, 1, 1, 0));
        QCOMPARE(getStartOfMonth(localTime(2024, 3, 1, 0)), localTime(2024, 3, 1, 0));
    }
};

ZV_TEST_MAIN(TestAssetMonthBillSource)
#include "tst_asset_month_bill_source.moc"
