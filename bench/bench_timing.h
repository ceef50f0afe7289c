#pragma once

// Timing and reporting shared by every benchmark: each project benchmark runs
// right after its raw sqlite3 floor and reports its time as a multiple of it.

#include "bench_book.h"
#include "service_baseline.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <string>

namespace zv::bench {

/// Mean seconds per iteration of each raw run, by benchmark family and size.
inline std::map<std::string, double> g_rawMean;

inline std::string key(const std::string& family, qint64 bills)
{
    return family + "/" + std::to_string(bills);
}

/// Times one iteration of fn for manual timing.
template <typename Fn> double timed(Fn&& fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The CPU seconds the whole process has used (every thread).
inline double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

/// The longest a benchmark waits for a page to load: past it the benchmark
/// ends with an error instead of waiting for ever.
constexpr int kWaitMs = 30'000;

/// Serves the event loop until `done` answers true or `ms` have passed; what `done` answers last.
inline bool serveUntil(const std::function<bool()>& done, int ms = kWaitMs)
{
    QElapsedTimer guard;
    guard.start();
    // Asked once per turn: a condition may count what it has seen.
    bool ok = done();
    while (!ok && guard.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ok = done();
    }
    return ok;
}

/// Times `action` once per iteration; it answers whether it did what is
/// timed, and the run is skipped with `failure` the first time it did not.
/// The total seconds of the timed iterations.
template <typename Fn> double timeActions(benchmark::State& state, const char* failure, Fn&& action)
{
    double total = 0;
    for (auto _ : state) {
        bool done = false;
        const double t = timed([&] { done = action(); });
        if (!done) {
            state.SkipWithError(failure);
            break;
        }
        state.SetIterationTime(t);
        total += t;
    }
    return total;
}

/// Records the raw floor's mean, or reports the project's ratio to it.
inline void finish(benchmark::State& state, const std::string& family, qint64 bills, double total, bool raw)
{
    if (state.iterations() == 0)
        return;
    const double mean = total / static_cast<double>(state.iterations());
    const std::string k = key(family, bills);
    if (raw) {
        g_rawMean[k] = mean;
    } else if (g_rawMean.count(k) && g_rawMean[k] > 0) {
        state.counters["vs_raw"] = mean / g_rawMean[k];
    }
    state.counters["rss_MiB"] = BenchBook::residentMiB();
}

/// Runs the floor and the project's benchmark loops alike: fn is one timed
/// iteration and returns the number of things it produced (-1 on failure),
/// reported under the counter's name.
template <typename Fn>
void loop(benchmark::State& state, BenchBook* book, const std::string& family, bool raw, Fn&& fn,
          const char* counted = "bills")
{
    double total = 0;
    qsizetype count = 0;
    for (auto _ : state) {
        const double t = timed([&] { count = fn(); });
        if (count < 0) {
            state.SkipWithError("the query failed");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    state.counters[counted] = static_cast<double>(count);
    finish(state, family, book->bills(), total, raw);
}

/// Reports the process's peak resident set as "peak_rss_MiB", unless the
/// benchmark reported a peak of its own (one taken over its timed part).
/// The peak belongs to the process: `add` starts it again from the resident
/// set when a benchmark begins, but what earlier benchmarks left resident
/// counts in it, so a bound on a page's memory is measured with the page run
/// alone in its process (`--benchmark_filter`).
inline void reportPeakResident(benchmark::State& state)
{
    if (!state.counters.count("peak_rss_MiB"))
        state.counters["peak_rss_MiB"] = BenchBook::peakResidentMiB();
}

/// Registers fn(state, book) as "<name>/<bills>", manually timed in
/// milliseconds; it starts from the baseline whatever ran before it, and
/// reports its peak resident set (reportPeakResident).
template <typename Fn> void add(const std::string& name, BenchBook* book, Fn fn)
{
    benchmark::RegisterBenchmark(
        (name + "/" + std::to_string(book->bills())).c_str(),
        [fn](benchmark::State& state, BenchBook* b) {
            BenchBook::resetPeakResident();
            startFromBaseline(b);
            fn(state, b);
            reportPeakResident(state);
        },
        book)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace zv::bench
