// An account's details page as the user meets it: a new page made at the
// desktop size in the window and shown, its months and first groups read
// from the event loop, and its first screen with them drawn by the event
// loop (the closed headers on it read their month's totals while they are
// drawn, the rows drawn are read whole).
//
// The floor reads through the C API what the page reads: the month heads
// with the page's statements, the outline columns of every bill of each
// month whose group header is on the first screen (of a month whose totals
// are kept, the statements of those totals instead, and the parts the page
// read of it, with its statement), then the rows the page
// drew (and the packs' records) whole by id. "Cold" runs give the page and the floor a
// new connection each time and first drop the file from the system's page
// cache, as for the first opening after the file was last read long ago.

#include "bench_asset_open.h"

#include "bench_assets.h"
#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"

#include "core/date_utils.h"
#include "core/user_api_configs.h"
#include "db/asset_dao.h"
#include "db/asset_month_bill_source.h"
#include "db/bill_dao.h"
#include "db/db_provider.h"
#include "db/kept_account_months.h"
#include "model/billlist/bill_group_month.h"
#include "ui/asset/detail/abs_asset_detail_state.h"
#include "ui/asset/detail/asset_detail_list_view.h"
#include "ui/asset/detail/common_asset_detail_page.h"
#include "ui/asset/detail/credit_asset_detail_page.h"
#include "ui/bill/bill_list_model.h"
#include "ui/kit/base_page.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <memory>
#include <sqlite3.h>

namespace zv::bench {

namespace {

QString userId()
{
    return QString::fromLatin1(BookGenerator::kUserId);
}

/// The window the pages open in, made and shown once, as the application's
/// window holds its page stack: a page draws into the window's existing
/// backing store rather than a new window's.
QWidget& hostWindow()
{
    static QWidget* const host = [] {
        auto* w = new QWidget;
        w->resize(1280, 800);
        auto* column = new QVBoxLayout(w);
        column->setContentsMargins(0, 0, 0, 0);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }();
    return *host;
}

/// Counts the paints of the list after the page's bills were read.
class PaintsAfterLoad final : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

/// A new details page of the account, shown at 1280 x 800 in the window,
/// its first load done and its first screen drawn by the event loop.
std::unique_ptr<AbsAssetDetailPage> openPage(const Asset& account)
{
    QWidget& host = hostWindow();
    std::unique_ptr<AbsAssetDetailPage> page;
    if (account.type == Asset::kTypeCredit)
        page.reset(BasePage::create<CreditAssetDetailPage>(account));
    else
        page.reset(BasePage::create<CommonAssetDetailPage>(account));
    PaintsAfterLoad watch;
    page->list()->viewport()->installEventFilter(&watch);
    QObject::connect(&page->state(), &AbsAssetDetailState::changed, &watch, [&watch] { watch.paints = 0; });
    host.layout()->addWidget(page.get());
    page->show();
    // The bills are read from the event loop; the frame that shows them
    // comes with the window's next update.
    QElapsedTimer guard;
    guard.start();
    while ((page->state().refreshCount() == 0 || watch.paints == 0) && guard.elapsed() < 10000)
        QCoreApplication::processEvents();
    page->list()->viewport()->removeEventFilter(&watch);
    return page;
}

/// The months whose group headers are on the page's first screen, by the
/// time that opened each group.
QList<qint64> firstScreenMonths(const AbsAssetDetailPage& page)
{
    QList<qint64> months;
    const auto* view = qobject_cast<const QAbstractItemView*>(page.primaryScrollArea());
    const QList<BillListRow>& rows = page.state().billList().rows;
    qsizetype last = rows.size() - 1;
    if (view) {
        const QModelIndex bottom = view->indexAt(QPoint(1, view->viewport()->height() - 1));
        if (bottom.isValid())
            last = bottom.row();
    }
    for (qsizetype i = 0; i <= last && i < rows.size(); ++i) {
        if (const auto* month = dynamic_cast<const BillGroupMonth*>(rows.at(i).group.get()))
            months << month->time;
    }
    return months;
}

/// A month as the page reads it: the outline's columns of every bill (for
/// the group's totals and its rows' shape).
constexpr const char* kMonthOutlineSql =
    "SELECT id, type, money, time, assetid, fromid, targetid, packid, extra, images FROM user_bill "
    "WHERE +userid=? AND (assetid=? OR fromid=? OR targetid=?) AND status!=? "
    "AND time>=? AND time<=? ORDER BY time DESC, packid DESC, id DESC";

/// The month heads as the page reads them (`BillDao::assetMonthHeads`): the
/// newest bill below a bound in each of the account's three indexes, a
/// column probed again only once the bound passed its last answer; the bound
/// then moves to the start of the head's month.
int readHeads(const RawSqlite& raw, const Asset& account)
{
    constexpr const char* kProbes[3] = {
        "SELECT time FROM user_bill WHERE assetid=? AND time<? AND time>0 AND +userid=? AND status!=? "
        "ORDER BY time DESC LIMIT 1",
        "SELECT time FROM user_bill WHERE fromid=? AND time<? AND time>0 AND +userid=? AND status!=? "
        "ORDER BY time DESC LIMIT 1",
        "SELECT time FROM user_bill WHERE targetid=? AND time<? AND time>0 AND +userid=? AND status!=? "
        "ORDER BY time DESC LIMIT 1"};
    sqlite3_stmt* probes[3] = {raw.prepare(kProbes[0]), raw.prepare(kProbes[1]), raw.prepare(kProbes[2])};
    if (!probes[0] || !probes[1] || !probes[2])
        return -1;
    constexpr qint64 kNone = std::numeric_limits<qint64>::min();
    qint64 answers[3] = {0, 0, 0};
    bool probed[3] = {false, false, false};
    int heads = 0;
    qint64 bound = std::numeric_limits<qint64>::max();
    for (;;) {
        qint64 head = kNone;
        for (int c = 0; c < 3; ++c) {
            if (!probed[c] || (answers[c] != kNone && answers[c] >= bound)) {
                sqlite3_reset(probes[c]);
                RawSqlite::bind(probes[c], {account.assetId, bound, userId(), Bill::kStatusDeleted});
                answers[c] =
                    sqlite3_step(probes[c]) == SQLITE_ROW ? sqlite3_column_int64(probes[c], 0) : kNone;
                probed[c] = true;
            }
            head = std::max(head, answers[c]);
        }
        if (head == kNone)
            break;
        ++heads;
        const qint64 next = getStartOfMonth(head);
        if (next >= bound)
            break;
        bound = next;
    }
    for (sqlite3_stmt* p : probes)
        sqlite3_finalize(p);
    return heads;
}

constexpr const char* kAccountRowsSql =
    "SELECT * FROM user_bill WHERE +userid=? AND (assetid=? OR fromid=? OR targetid=?) AND status!=? "
    "ORDER BY time DESC, packid DESC, id DESC";

/// What the page read, for its floor.
struct PageReads
{
    QList<qint64> months;                    // the months whose headers are on the first screen
    QList<qint64> wholeIds;                  // the bills read whole (the rows drawn and the packs' records)
    QList<AbsRangeBillList::PartRead> parts; // the parts of months read in parts
    QList<QByteArray> partSql;               // their statements and values, made before the clock
    QList<QVariantList> partArgs;
    QList<qint64> keptMonths;  // the months whose totals the kept rows gave
    QList<QByteArray> keptSql; // their statements and values, made before the clock
    QList<QVariantList> keptArgs;
};

/// The floor: what the page reads. A card's list reads every bill of the
/// card; a month list its month heads, the outline of each month whose
/// header is on the first screen (or its kept totals and the parts it read
/// of it), and the rows drawn whole by id. The rows read, -1 on failure.
int readLikeThePage(const RawSqlite& raw, const Asset& account, const PageReads& reads)
{
    const QVariantList accountArgs{userId(), account.assetId, account.assetId, account.assetId,
                                   Bill::kStatusDeleted};
    if (account.type == Asset::kTypeCredit)
        return raw.readAll(kAccountRowsSql, accountArgs);
    if (readHeads(raw, account) < 0)
        return -1;
    int rows = 0;
    for (qsizetype i = 0; i < reads.keptSql.size(); ++i) {
        const int n = raw.readAll(reads.keptSql.at(i).constData(), reads.keptArgs.at(i));
        if (n < 0)
            return -1;
        rows += n;
    }
    for (const qint64 month : reads.months) {
        if (reads.keptMonths.contains(month))
            continue;
        const bool inParts = std::any_of(reads.parts.cbegin(), reads.parts.cend(),
                                         [month](const auto& part) { return part.head == month; });
        if (inParts)
            continue;
        QVariantList args = accountArgs;
        args << std::max<qint64>(getStartOfMonth(month), 1) << getStartOfNextMonth(month) - 1;
        const int n = raw.readAll(kMonthOutlineSql, args);
        if (n < 0)
            return -1;
        rows += n;
    }
    for (qsizetype i = 0; i < reads.partSql.size(); ++i) {
        const int n = raw.readAll(reads.partSql.at(i).constData(), reads.partArgs.at(i));
        if (n < 0)
            return -1;
        rows += n;
    }
    if (!reads.wholeIds.isEmpty()) {
        QStringList ids;
        for (const qint64 id : reads.wholeIds)
            ids << QString::number(id);
        if (raw.readAll("SELECT * FROM user_bill WHERE id IN (SELECT value FROM json_each(?))",
                        {QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']')}) < 0)
            return -1;
    }
    return rows;
}

/// The account each benchmark opens.
enum class Which
{
    NearTwentyThousand,
    Largest,
    LargestCard,
};

std::optional<Asset> accountOf(BenchBook* book, Which which, qsizetype* count)
{
    if (which == Which::Largest)
        return busiestAccount(book, -1, count);
    if (which == Which::LargestCard)
        return busiestAccount(book, Asset::kTypeCredit, count);
    return accountNearTwentyThousand(book, count);
}

void openRaw(benchmark::State& state, BenchBook* book, const std::string& family, Which which, bool cold)
{
    book->install();
    qsizetype count = 0;
    const std::optional<Asset> account = accountOf(book, which, &count);
    if (!account) {
        state.SkipWithError("no account");
        return;
    }
    PageReads reads;
    {
        const std::unique_ptr<AbsAssetDetailPage> page = openPage(*account);
        reads.months = firstScreenMonths(*page);
        reads.wholeIds = page->state().billList().completedIds();
        reads.parts = page->state().billList().partReads();
        const QString currency =
            page->state().billList().currency.value_or(UserApiConfigs::getBaseCurrency());
        for (const qint64 month : std::as_const(reads.months)) {
            const auto kept = KeptAccountMonths::read(userId(), account->assetId, month, currency);
            if (!kept || !kept.value())
                continue;
            reads.keptMonths << month;
            for (const auto& [sql, args] : KeptAccountMonths::statements(userId(), account->assetId, month)) {
                reads.keptSql << sql.toUtf8();
                reads.keptArgs << args;
            }
        }
        for (const AbsRangeBillList::PartRead& part : std::as_const(reads.parts)) {
            reads.partSql << AssetMonthBillSource::partSql(part.after.has_value()).toUtf8();
            reads.partArgs << AssetMonthBillSource::partArgs(userId(), account->assetId, part.head,
                                                             part.after, part.count);
        }
    }
    std::unique_ptr<RawSqlite> raw;
    if (!cold)
        raw = std::make_unique<RawSqlite>(book->path());
    double total = 0;
    int rows = 0;
    for (auto _ : state) {
        if (cold) {
            raw.reset();
            BenchBook::dropFileCache(book->path());
            raw = std::make_unique<RawSqlite>(book->path());
        }
        const double t = timed([&] { rows = readLikeThePage(*raw, *account, reads); });
        if (rows < 0) {
            state.SkipWithError("the query failed");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["bills"] = rows;
    state.counters["months"] = static_cast<double>(reads.months.size());
    state.counters["whole"] = static_cast<double>(reads.wholeIds.size());
    state.counters["parts"] = static_cast<double>(reads.parts.size());
    state.counters["account_bills"] = static_cast<double>(count);
    finish(state, family, book->bills(), total, true);
}

void openZv(benchmark::State& state, BenchBook* book, const std::string& family, Which which, bool cold)
{
    book->install();
    qsizetype count = 0;
    const std::optional<Asset> account = accountOf(book, which, &count);
    if (!account) {
        state.SkipWithError("no account");
        return;
    }
    if (!cold)
        (void)openPage(*account); // the first opening of the process is the cold one
    std::unique_ptr<DBProvider> fresh;
    double total = 0;
    qsizetype held = 0;
    int built = 0;
    for (auto _ : state) {
        if (cold) {
            // A new connection, as in a new process; the schema check of
            // its opening happens at start-up, not when the page opens.
            DBProvider::setInstance(&book->provider());
            fresh.reset();
            BenchBook::dropFileCache(book->path());
            fresh = std::make_unique<DBProvider>(book->folder(), book->folder());
            DBProvider::setInstance(fresh.get());
            if (!fresh->database()) {
                state.SkipWithError("the file did not open");
                return;
            }
        }
        std::unique_ptr<AbsAssetDetailPage> page;
        const double t = timed([&] { page = openPage(*account); });
        held = page->state().billList().bills.size();
        built = page->list()->billModel().builtCount();
        page.reset();
        state.SetIterationTime(t);
        total += t;
    }
    DBProvider::setInstance(&book->provider());
    fresh.reset();
    state.counters["bills"] = static_cast<double>(held);
    state.counters["built"] = built;
    state.counters["account_bills"] = static_cast<double>(count);
    state.counters["peak_rss_MiB"] = BenchBook::peakResidentMiB();
    finish(state, family, book->bills(), total, false);
}

void registerPair(BenchBook* book, const std::string& family, Which which, bool cold)
{
    add(family + "/raw", book,
        [family, which, cold](benchmark::State& s, BenchBook* b) { openRaw(s, b, family, which, cold); });
    add(family + "/zv", book,
        [family, which, cold](benchmark::State& s, BenchBook* b) { openZv(s, b, family, which, cold); });
}

} // namespace

void registerAssetOpenBenchmarks(BenchBook* book)
{
    registerPair(book, "asset_detail", Which::NearTwentyThousand, false);
    registerPair(book, "asset_detail_largest", Which::Largest, false);
    registerPair(book, "asset_detail_largest_cold", Which::Largest, true);
    registerPair(book, "asset_detail_card", Which::LargestCard, false);
    // The floor of the opening in a new process (asset_open_new_process/zv,
    // with the start-up benchmarks): a new connection, the file out of the
    // system's cache, the page's reads.
    add("asset_open_new_process/raw", book, [](benchmark::State& s, BenchBook* b) {
        openRaw(s, b, "asset_open_new_process", Which::Largest, true);
    });
}

} // namespace zv::bench
