// 13. The asset trend page of the current year: every counted account of the
// book (20) computes its month-end balances from all its bills (the running
// balance starts at each account's first month), one stored month per
// account and month over the ten years replaces the computed ones, a sheet
// is built per month and the page is drawn at a desktop size. The floor
// reads the same bills and stored months: per account, the statement of the
// whole list (the page reads the same rows month by month) and the
// statement of the stored months.

#include "bench_asset_trend.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"

#include "core/clock.h"
#include "core/kv.h"
#include "db/asset_dao.h"
#include "db/asset_snapshot_dao.h"
#include "model/bill.h"
#include "model/filter/date_filter.h"
#include "ui/assetrecord/assettrend/asset_trend_page.h"
#include "ui/assetrecord/assettrend/asset_trend_state.h"
#include "ui/kit/base_page.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QPixmap>
#include <QSet>

#include <memory>

namespace zv::bench {

namespace {

constexpr const char* kAccountBillsSql = "SELECT * FROM user_bill WHERE +userid=? AND (assetid=? OR fromid=? "
                                         "OR targetid=?) AND status!=? AND time>0 "
                                         "ORDER BY time DESC, packid DESC, id DESC";
constexpr const char* kStoredMonthsSql =
    "SELECT * FROM asset_snapshot WHERE userid=? AND assetid=? AND time>=? AND time<=?";

/// The page opens on the clock's year, and the generated book ends with 2026:
/// once the real year is later, the clock is kept in December 2026 while the
/// benchmark runs, so the year it times still has its sheets.
class BookYearClock final : public Clock
{
public:
    BookYearClock() { Clock::setInstance(this); }
    ~BookYearClock() override { Clock::setInstance(nullptr); }
    BookYearClock(const BookYearClock&) = delete;
    BookYearClock& operator=(const BookYearClock&) = delete;

    qint64 nowMs() const override
    {
        const qint64 real = Clock::nowMs();
        const QDate lastDay = BookGenerator::lastDay();
        if (QDateTime::fromMSecsSinceEpoch(real).date().year() <= lastDay.year())
            return real;
        return QDateTime(QDate(lastDay.year(), 12, 15), QTime(12, 0)).toMSecsSinceEpoch();
    }
};

QList<Asset> countedAccounts()
{
    AssetListOptions options;
    options.withDebtLoan = true;
    options.incountFlag = 1;
    const DbResult<QList<Asset>> assets =
        AssetDao().listAllAssets(QString::fromLatin1(BookGenerator::kUserId), -1, options);
    return assets.ok() ? assets.value() : QList<Asset>();
}

/// One stored month per account and month of the ten years up to last month,
/// written once into each size's copy of the book.
bool storeMonths(const BenchBook* book, const QList<Asset>& accounts)
{
    static QSet<const BenchBook*> storedIn;
    if (storedIn.contains(book))
        return true;
    const QString user = QString::fromLatin1(BookGenerator::kUserId);
    const QDate today = Clock::instance().now().date();
    QList<AssetSnapshot> months;
    for (const Asset& a : accounts) {
        for (QDate m = QDate(today.year() - 10, today.month(), 1); m < QDate(today.year(), today.month(), 1);
             m = m.addMonths(1)) {
            const qint64 time = AssetSnapshot::getDataTimeInSec(DateFilter::create(m.year(), m.month()));
            months << AssetSnapshot(a.assetId, AssetSnapshot::newDataId(a, time), false, time, user,
                                    1000.0 + m.month() * 10.5);
        }
    }
    if (!AssetSnapshotDao().replaceForUser(user, months).ok())
        return false;
    storedIn.insert(book);
    return true;
}

void assetTrendRaw(benchmark::State& state, BenchBook* book)
{
    const BookYearClock clock;
    book->install();
    const QList<Asset> accounts = countedAccounts();
    if (accounts.isEmpty() || !storeMonths(book, accounts)) {
        state.SkipWithError("no accounts");
        return;
    }
    RawSqlite raw(book->path());
    const QString user = QString::fromLatin1(BookGenerator::kUserId);
    const qint64 now = Clock::instance().nowSec();
    loop(
        state, book, "asset_trend_year", true,
        [&] {
            int rows = 0;
            for (const Asset& a : accounts) {
                const int bills = raw.readAll(kAccountBillsSql,
                                              {user, a.assetId, a.assetId, a.assetId, Bill::kStatusDeleted});
                const int months = raw.readAll(kStoredMonthsSql, {user, a.assetId, 0, now});
                if (bills < 0 || months < 0)
                    return -1;
                rows += bills + months;
            }
            return rows;
        },
        "rows");
}

void assetTrendZv(benchmark::State& state, BenchBook* book)
{
    const BookYearClock clock;
    book->install();
    const QList<Asset> accounts = countedAccounts();
    if (accounts.isEmpty() || !storeMonths(book, accounts)) {
        state.SkipWithError("no accounts");
        return;
    }
    // The stored months count as fresh: the page does not ask the server.
    KV::saveUserInt(AssetTrendState::kRefreshStampKey, Clock::instance().nowMs());
    double total = 0;
    qsizetype sheets = 0;
    for (auto _ : state) {
        std::unique_ptr<AssetTrendPage> page;
        bool loaded = false;
        const double t = timed([&] {
            page.reset(BasePage::create<AssetTrendPage>(std::nullopt));
            page->resize(1280, 800);
            page->show();
            // The year is loaded from the event loop once the page is shown.
            loaded = serveUntil([&] { return !page->state()->isLoading() && !page->state()->sheets().isEmpty(); });
            (void)page->grab();
        });
        sheets = page->state()->sheets().size();
        page.reset();
        if (!loaded) {
            state.SkipWithError("the year's sheets were not shown");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["sheets"] = static_cast<double>(sheets);
    state.counters["accounts"] = static_cast<double>(accounts.size());
    finish(state, "asset_trend_year", book->bills(), total, false);
}

} // namespace

void registerAssetTrendBenchmarks(BenchBook* book)
{
    add("asset_trend_year/raw", book, assetTrendRaw);
    add("asset_trend_year/zv", book, assetTrendZv);
}

} // namespace zv::bench
