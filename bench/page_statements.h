#pragma once

// The floor of a page benchmark: the statements the page itself runs,
// recorded once on the project's connection while the page does what the
// benchmark times, then run again through the raw C API.

#include "raw_sqlite.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <string>

namespace benchmark {
class State;
}

namespace zv::bench {

class BenchBook;

class PageStatements final
{
public:
    /// The reading statements (with their values written in) that the
    /// project's connection ran during `action`; recorded on the first call
    /// for a family and book and kept for the run, so a floor and its page,
    /// in whichever order they run, use the same list. Per book: the values
    /// written in (an account, a bill) are the book's, and a run of several
    /// sizes must not read one book's statements on another. Empty when the
    /// connection cannot be traced.
    static const QList<QByteArray>& of(const std::string& family, const BenchBook* book,
                                       const std::function<void()>& action);
    /// Within an action: record(true) starts the list afresh (what ran
    /// before is setting up), record(false) ends it.
    static void record(bool on);

    /// Runs the statements through the C API, reading every column of every
    /// row; the rows read, -1 on an error.
    static int replay(const RawSqlite& raw, const QList<QByteArray>& statements);
};

/// A page's floor: its recorded statements replayed through the C API in
/// the benchmark loop of `family`, skipped when none were recorded.
void replayFloor(benchmark::State& state, BenchBook* book, const char* family, const QList<QByteArray>& statements);

} // namespace zv::bench
