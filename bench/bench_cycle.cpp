// The detail pages of an installment plan and of a recurring-bill template:
// their bills read by pack id through the index on (userid, packid, time).

#include "bench_cycle.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"

#include "db/bill_dao.h"
#include "model/bill.h"

#include <sqlite3.h>

#include <cstring>

namespace zv::bench {

namespace {

/// The statement BillDao::listByPackId runs (bound: user, pack id, the
/// deleted status).
constexpr const char* kPackSql = "SELECT * FROM user_bill WHERE userid=? AND packid=? AND status!=? "
                                 "ORDER BY \"time\" DESC, \"packid\" DESC, \"id\" DESC";
constexpr const char* kIndex = "idx_user_bill_user_pack_time";

/// A plan with all its 24 periods booked, and the daily template (a bill
/// a day for ten years).
qint64 planPack()
{
    return BookGenerator::kPlanPackBase + BookGenerator::kPlanCount - 2;
}
qint64 templatePack()
{
    return BookGenerator::kTemplatePackBase + 2;
}

QVariantList argsOf(qint64 packId)
{
    return {QString::fromLatin1(BookGenerator::kUserId), packId, Bill::kStatusDeleted};
}

/// Whether SQLite plans the statement through the pack index.
bool usesPackIndex(const RawSqlite& raw)
{
    const std::string explain = std::string("EXPLAIN QUERY PLAN ") + kPackSql;
    sqlite3_stmt* stmt = raw.prepare(explain.c_str());
    if (!stmt)
        return false;
    RawSqlite::bind(stmt, argsOf(planPack()));
    bool found = false;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* detail = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
        if (detail && std::strstr(detail, kIndex))
            found = true;
    }
    sqlite3_finalize(stmt);
    return found;
}

void packRaw(benchmark::State& state, BenchBook* book, const std::string& family, qint64 packId)
{
    book->currentBook();
    RawSqlite raw(book->path());
    if (!usesPackIndex(raw)) {
        state.SkipWithError("the pack query does not use idx_user_bill_user_pack_time");
        return;
    }
    const QVariantList args = argsOf(packId);
    loop(state, book, family, true, [&]() -> qsizetype { return raw.readAll(kPackSql, args); });
}

void packZv(benchmark::State& state, BenchBook* book, const std::string& family, qint64 packId)
{
    book->currentBook();
    const QString uid = QString::fromLatin1(BookGenerator::kUserId);
    loop(state, book, family, false, [&]() -> qsizetype {
        const DbResult<QList<Bill>> read = BillDao().listByPackId(uid, packId);
        return read ? read.value().size() : -1;
    });
}

} // namespace

void registerCycleBenchmarks(BenchBook* book)
{
    add("plan_bills/raw", book,
        [](benchmark::State& s, BenchBook* b) { packRaw(s, b, "plan_bills", planPack()); });
    add("plan_bills/zv", book,
        [](benchmark::State& s, BenchBook* b) { packZv(s, b, "plan_bills", planPack()); });
    add("template_bills/raw", book,
        [](benchmark::State& s, BenchBook* b) { packRaw(s, b, "template_bills", templatePack()); });
    add("template_bills/zv", book,
        [](benchmark::State& s, BenchBook* b) { packZv(s, b, "template_bills", templatePack()); });
}

} // namespace zv::bench
