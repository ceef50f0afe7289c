#pragma once

#include <QList>

namespace zv::bench {

class BenchBook;
class RawSqlite;

/// The ids of the daily book's `count` newest bills (recurring templates left out).
QList<qint64> newestDailyBills(const RawSqlite& raw, int count);

/// Registers the push of 10,000 waiting bills to the loopback HTTPS test
/// server: on the book's copy when one is given, else on a database that
/// holds nothing but those bills ("push/empty").
void registerPushBenchmark(BenchBook* book);

/// Stops the test server and closes the push databases; called while the
/// application object and the books are still there.
void finishPushBenchmarks();

} // namespace zv::bench
