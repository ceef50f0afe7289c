// 11. A debt's detail page: the generated book holds no debts, so a fixture
// debt with 2,000 bills (borrowings, repayments and interest over five
// years) is written to the run's copy first. The page is made at a desktop
// size, reads and groups the debt's bills (as it does after its first
// frame) and is drawn. The floor reads the same rows with the statement
// listByAsset runs.

#include "bench_debt_detail.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"

#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "ui/asset/debtloan/detail/debt_asset_detail_page.h"
#include "ui/asset/debtloan/detail/debt_asset_detail_state.h"
#include "ui/home/mainbilllist/month_bill_list_view.h"
#include "ui/kit/base_page.h"

#include <QCoreApplication>
#include <QPixmap>

#include <memory>

namespace zv::bench {

namespace {

constexpr qint64 kFixtureDebtId = 990000000001LL;
constexpr qint64 kFixtureFirstBill = 990000100000LL;
constexpr int kFixtureBills = 2000;

QString debtUser()
{
    return QString::fromLatin1(BookGenerator::kUserId);
}

Asset fixtureDebt()
{
    Asset a(debtUser());
    a.assetId = kFixtureDebtId;
    a.name = QStringLiteral("Fixture debt");
    a.icon = QString();
    a.type = Asset::kTypeDebtLoan;
    a.stype = Asset::kSTypeDebt;
    a.money = -250000;
    a.createtime = 1640000000;
    LoanInfo loan;
    loan.money = -500000;
    loan.totalpay = 250000;
    loan.startdate = QStringLiteral("2022-01-01");
    a.loanInfo = loan;
    return a;
}

/// Writes the fixture debt and its bills (one transaction inside saveAll);
/// false when a write failed.
bool addFixture()
{
    if (!AssetDao().insertOrReplace(fixtureDebt()).ok())
        return false;
    QList<Bill> bills;
    bills.reserve(kFixtureBills);
    constexpr qint64 kStart = 1640995200; // 2022-01-01
    constexpr qint64 kStep = 5 * 365 * 86400 / kFixtureBills;
    for (int i = 0; i < kFixtureBills; ++i) {
        const int type = i % 10 == 0   ? Bill::kDebtBorrow
                         : i % 10 == 5 ? Bill::kDebtInterestOut
                                       : Bill::kDebtRepay;
        Bill b =
            Bill::newInstance(debtUser(), type, std::nullopt, 100 + i % 37, kStart + i * kStep, std::nullopt);
        b.id = kFixtureFirstBill + i;
        b.bookId = BookGenerator::kDailyBook;
        b.status = Bill::kStatusSynced;
        b.setDebtCurrentAsset(kFixtureDebtId);
        bills << b;
    }
    return BillDao().saveAll(bills).ok();
}

void removeFixture()
{
    (void)AssetDao().deleteById(kFixtureDebtId);
    QList<qint64> ids;
    for (int i = 0; i < kFixtureBills; ++i)
        ids << kFixtureFirstBill + i;
    (void)BillDao().deleteByIds(ids);
}

constexpr const char* kDebtBillsSql =
    "SELECT * FROM user_bill WHERE +userid=? AND (assetid=? OR fromid=? OR targetid=?) AND status!=? "
    "ORDER BY time DESC, packid DESC, id DESC";

void debtDetailRaw(benchmark::State& state, BenchBook* book)
{
    book->install();
    if (!addFixture()) {
        state.SkipWithError("the fixture debt was not written");
        return;
    }
    RawSqlite raw(book->path());
    const QVariantList args{debtUser(), kFixtureDebtId, kFixtureDebtId, kFixtureDebtId, Bill::kStatusDeleted};
    loop(state, book, "debt_detail", true, [&] { return raw.readAll(kDebtBillsSql, args); });
}

void debtDetailZv(benchmark::State& state, BenchBook* book)
{
    book->install();
    if (!addFixture()) {
        state.SkipWithError("the fixture debt was not written");
        return;
    }
    double total = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        std::unique_ptr<DebtAssetDetailPage> page;
        const double t = timed([&] {
            page.reset(BasePage::create<DebtAssetDetailPage>(fixtureDebt()));
            page->resize(1280, 800);
            page->show();
            // The bills are read from the event loop once the page is shown;
            // the count below tells a page that never read them.
            serveUntil([&] { return page->state()->refreshCount() > 0; });
            (void)page->grab();
        });
        rows = page->state()->billList().bills.size();
        page.reset();
        if (rows != kFixtureBills) {
            state.SkipWithError("the debt's bills were not shown");
            removeFixture();
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    removeFixture();
    state.counters["bills"] = static_cast<double>(rows);
    finish(state, "debt_detail", book->bills(), total, false);
}

} // namespace

void registerDebtDetailBenchmarks(BenchBook* book)
{
    add("debt_detail/raw", book, debtDetailRaw);
    add("debt_detail/zv", book, debtDetailZv);
}

} // namespace zv::bench
